// An HTTP reply on any bytes, as the socket reads it: the first byte says whether the connection
// has ended and where the bytes are split into two reads. The reply reads the same however its
// bytes arrive, a reply read complete was never malformed while it arrived, nothing is waited for
// after the end, and the reader keeps and looks at a bounded number of bytes.
#include "FuzzCheck.h"
#include "services/HttpReply.h"

namespace {

using State = HttpReply::State;

State readInTwo(std::string_view bytes, std::size_t split, bool atEnd, HttpReply& reply, HttpReplyReader& reader)
{
    reader.Read(bytes.substr(0, split));
    reader.Read(bytes.substr(split));
    const State state = atEnd ? reader.End() : reader.Current();
    if (state == State::Complete) reply = reader.TakeReply();
    return state;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const bool atEnd = data[0] & 1;
    const std::string_view bytes = fuzzText(data + 1, size - 1);
    const std::size_t split = bytes.size() * (data[0] >> 1) / 128;
    HttpReply reply;
    const auto state = ParseHttpReply(bytes, atEnd, reply);
    if (atEnd) fuzzCheck(state != State::Incomplete, "nothing more is waited for after the end");

    HttpReplyReader reader;
    HttpReply split2;
    fuzzCheck(readInTwo(bytes, split, atEnd, split2, reader) == state, "the same state however the bytes arrive");
    fuzzCheck(reader.BytesLookedAt() <= 3 * reader.BytesReceived(), "each byte looked at a few times");
    fuzzCheck(reader.MostBytesKept() <= kHttpReplyMaxHead + kHttpReplyMaxBody, "what is kept is bounded");
    if (state != State::Complete) return 0;
    fuzzCheck(split2.status == reply.status && split2.body == reply.body && split2.headers == reply.headers,
              "the same reply however the bytes arrive");
    fuzzCheck(reply.status >= 100 && reply.status <= 999, "a status has three digits");
    fuzzCheck(reply.body.size() <= bytes.size(), "body bounded by the input");

    HttpReply earlier;
    fuzzCheck(ParseHttpReply(bytes.substr(0, split), false, earlier) != State::Malformed,
              "a complete reply was not malformed while it arrived");
    return 0;
}
