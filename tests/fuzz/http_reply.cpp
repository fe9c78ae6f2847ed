// An HTTP reply on any bytes, as the socket reads it: the first byte says whether the connection
// has ended and where an earlier read stopped. A reply read complete was never malformed while it
// arrived, and a reply is never waited for after the connection has ended.
#include "FuzzCheck.h"
#include "services/HttpReply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const bool atEnd = data[0] & 1;
    const std::string_view bytes = fuzzText(data + 1, size - 1);
    HttpReply reply;
    const auto state = ParseHttpReply(bytes, atEnd, reply);
    if (atEnd)
        fuzzCheck(state != HttpReply::State::Incomplete, "nothing more is waited for after the end");
    if (state != HttpReply::State::Complete)
        return 0;
    fuzzCheck(reply.status >= 100 && reply.status <= 999, "a status has three digits");
    fuzzCheck(reply.body.size() <= bytes.size(), "body bounded by the input");

    HttpReply earlier;
    const std::size_t arrived = bytes.size() * (data[0] >> 1) / 128;
    fuzzCheck(ParseHttpReply(bytes.substr(0, arrived), false, earlier) != HttpReply::State::Malformed,
              "a complete reply was not malformed while it arrived");
    return 0;
}
