/*
 * Tests the HTTP reply parser in two ways, and the two must always agree. ParseHttpReply reads a
 * whole buffer, with a flag saying whether the peer has closed. HttpReplyReader takes the same
 * bytes piece by piece and reports its State through Current(). A reply is Complete, Incomplete
 * (more bytes could still finish it) or Malformed. Further tests check that the reader keeps its
 * bytes within kHttpReplyMaxHead, kHttpReplyMaxChunkLine and kHttpReplyMaxBody, and that headers
 * come back trimmed and unfolded. The last test checks that URLEncode and FormEncode escape every
 * character except the unreserved ones.
 */
#include "services/FormEncoding.h"
#include "services/HttpReply.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using State = HttpReply::State;

TEST(HttpReply, ReadsWholeRepliesAndWaitsForTheRest)
{
    // Each case gives the raw bytes, whether the stream ends after them, the expected state, and,
    // for Complete cases only, the status and body.
    const struct {
        const char* bytes;
        // True means the peer closed after these bytes. A reply still short of its declared length
        // or its last chunk then turns Malformed. An HTTP/1.0 reply with no Content-Length turns
        // Complete, because its body runs to the close.
        bool atEnd;
        // Interim 1xx replies are skipped, even one that carries a Content-Length: 9. A 100 with
        // nothing after it, or a 101, is Malformed. A fold line continues the header before it, so
        // "Content-Length:" folded onto " 2" reads as 2, while "2" folded onto " 2" is refused.
        State state;
        int status;
        // A Content-Length body stops at its length, so "OKextra" with length 2 gives "OK".
        // Chunked bodies are joined without their sizes or extensions: 2 "OK" plus 3;x=y "..."
        // gives "OK...".
        const char* body;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK", false, State::Complete, 200, "OK"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nOK", false, State::Incomplete, 0, ""},
        {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nOK", true, State::Malformed, 0, ""},
        {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOKextra", false, State::Complete, 200, "OK"},
        {"HTTP/1.0 200 OK\r\n\r\nok...", false, State::Incomplete, 0, ""},
        {"HTTP/1.0 200 OK\r\n\r\nok...", true, State::Complete, 200, "ok..."},
        {"HTTP/1.1 200 OK\nContent-Length: 2\n\nNO", false, State::Complete, 200, "NO"}, // bare LF
        {"HTTP/1.1 404 Not Found\r\ncontent-length: 0\r\n\r\n", false, State::Complete, 404, ""},
        {"HTTP/1.1 204 No Content\r\n\r\n", false, State::Complete, 204, ""},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nOK\r\n3;x=y\r\n...\r\n0\r\n\r\n", false,
         State::Complete, 200, "OK..."},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nOK\r\n", false, State::Incomplete, 0, ""},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nOK\r\n", true, State::Malformed, 0, ""},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false, State::Malformed, 0, ""},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n", false, State::Malformed, 0, ""},
        {"HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false, State::Malformed, 0, ""},
        {"HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nOK", false, State::Malformed, 0, ""},
        {"HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n", false, State::Malformed, 0, ""},
        {"HTTP/1.1 200 OK\r\nno colon here\r\n\r\n", false, State::Malformed, 0, ""},
        {"SSH-2.0-OpenSSH\r\n", false, State::Malformed, 0, ""},
        {"HTTP/1.1 2x0 OK\r\n\r\n", false, State::Malformed, 0, ""},
        {"HTTP/1.1 200 OK\r\nContent-Le", false, State::Incomplete, 0, ""},
        {"HTTP/1.1 20", false, State::Incomplete, 0, ""},
        {"", true, State::Malformed, 0, ""},
        // Interim replies before the final one; 101 would switch protocols.
        {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK", false, State::Complete, 200,
         "OK"},
        {"HTTP/1.1 103 Early Hints\r\nLink: </a.css>\r\nContent-Length: 9\r\n\r\nHTTP/1.1 100 Continue\r\n\r\n"
         "HTTP/1.1 200 OK\r\n\r\nOK",
         true, State::Complete, 200, "OK"},
        {"HTTP/1.1 100 Continue\r\n\r\n", true, State::Malformed, 0, ""},
        {"HTTP/1.1 101 Switching Protocols\r\n\r\nHTTP/1.1 200 OK\r\n\r\nOK", true, State::Malformed, 0, ""},
        // Obsolete folds: the header goes on; one before any header continues nothing.
        {"HTTP/1.1 200 OK\r\nX-Folded: a\r\n b\r\n\tc\r\nContent-Length: 2\r\n\r\nOK", false, State::Complete, 200,
         "OK"},
        {"HTTP/1.1 200 OK\r\nContent-Length:\r\n 2\r\n\r\nOKextra", false, State::Complete, 200, "OK"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n 2\r\n\r\nOK", false, State::Malformed, 0, ""},
        {"HTTP/1.1 200 OK\r\n X: a\r\nContent-Length: 2\r\n\r\nOK", false, State::Malformed, 0, ""},
    };
    // Every case is checked twice, once whole and once one byte at a time.
    for (const auto& c : cases) {
        HttpReply reply;
        EXPECT_EQ(ParseHttpReply(c.bytes, c.atEnd, reply), c.state) << c.bytes;
        // Byte by byte, as a trickling server sends it, the reply reads the same.
        HttpReplyReader reader;
        // Each Read gets a one-byte view into the case's own string. Any line, header or chunk
        // size split across calls must therefore be carried over inside the reader.
        for (const char& byte : std::string_view(c.bytes)) reader.Read(std::string_view(&byte, 1));
        // End() is called only for atEnd cases, so the Incomplete cases stay Incomplete.
        if (c.atEnd) reader.End();
        EXPECT_EQ(reader.Current(), c.state) << c.bytes;
        // Status and body are compared only for Complete replies; for the other states they are
        // left unchecked.
        if (c.state != State::Complete) continue;
        EXPECT_EQ(reply.status, c.status) << c.bytes;
        EXPECT_EQ(reply.body, c.body) << c.bytes;
        // TakeReply is called once the reader already reports Complete, so the body it hands over
        // is the whole one.
        EXPECT_EQ(reader.TakeReply().body, c.body) << c.bytes;
    }
}

// A peer that never ends a line, or sends a reply in the smallest pieces: what the reader keeps stays
// within its limits, and it looks at each byte a bounded number of times, whatever the pieces.
TEST(HttpReply, KeepsBoundedBytesAndLooksAtEachByteAFewTimes)
{
    // This head of a chunked reply is shared by several cases below.
    const std::string chunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    std::string oneByteChunks = chunkedHead;
    // Twenty thousand chunks of one byte each, every one with an extension, then the last chunk.
    // The reader must keep the resulting 20000-byte body, hence a bound of 20000 + 64.
    for (int i = 0; i < 20000; ++i) oneByteChunks += "1;x=y\r\nz\r\n";
    oneByteChunks += "0\r\n\r\n";
    const struct {
        const char* what;
        std::string start; // sent once
        char filler;       // then sent forever, unless 0
        std::size_t piece; // bytes per read
        State state;
        // This is the upper bound on MostBytesKept. An endless line is refused within
        // kHttpReplyMaxChunkLine or kHttpReplyMaxHead, and an endless body within
        // kHttpReplyMaxBody. A declared size over the limit, hex chunk 1000001 or length 16777217
        // (the same number), is refused with at most 64 bytes kept.
        std::size_t mostKept;
    } cases[] = {
        {"endless chunk-size line", chunkedHead + "1;x=", 'a', 1, State::Malformed, kHttpReplyMaxChunkLine + 64},
        {"endless chunk-size line, large reads", chunkedHead + "1;x=", 'a', 60000, State::Malformed,
         kHttpReplyMaxChunkLine + 64},
        {"endless header line", "HTTP/1.1 200 OK\r\nX: ", 'a', 7, State::Malformed, kHttpReplyMaxHead},
        {"endless status line", "HTTP/1.1 200 ", 'a', 1000, State::Malformed, kHttpReplyMaxHead},
        {"endless body", "HTTP/1.0 200 OK\r\n\r\n", 'a', 65536, State::Malformed, kHttpReplyMaxBody},
        {"oversized chunk", chunkedHead + "1000001\r\n", 0, 1, State::Malformed, 64},
        {"oversized length", "HTTP/1.1 200 OK\r\nContent-Length: 16777217\r\n", 0, 1, State::Malformed, 64},
        {"one-byte chunks, byte by byte", oneByteChunks, 0, 1, State::Complete, 20000 + 64},
    };
    for (const auto& c : cases) {
        HttpReplyReader reader;
        // The start is sent in pieces of c.piece bytes, stopping as soon as the reader leaves
        // Incomplete.
        for (std::size_t at = 0; at < c.start.size() && reader.Current() == State::Incomplete; at += c.piece)
            reader.Read(std::string_view(c.start).substr(at, c.piece));
        const std::string filler(c.piece, c.filler);
        // The filler is sent until the reader leaves Incomplete, or until twice kHttpReplyMaxBody
        // bytes are out, so a reader that never refuses cannot spin forever. A filler of 0 skips
        // this step.
        for (std::size_t sent = 0; c.filler && reader.Current() == State::Incomplete && sent < 2 * kHttpReplyMaxBody;
             sent += c.piece)
            reader.Read(filler);
        EXPECT_EQ(reader.Current(), c.state) << c.what;
        EXPECT_LE(reader.MostBytesKept(), c.mostKept) << c.what;
        // A reader that searched its whole kept buffer again on every one-byte read would look at
        // each byte far more than three times.
        EXPECT_LE(reader.BytesLookedAt(), 3 * reader.BytesReceived()) << c.what;
    }
}

TEST(HttpReply, KeepsHeadersAsSent)
{
    HttpReply reply;
    // The interim 100 reply's header X-Interim is dropped; only the final reply's headers are
    // kept.
    ASSERT_EQ(ParseHttpReply("HTTP/1.1 100 Continue\r\nX-Interim: 1\r\n\r\nHTTP/1.1 200 OK\r\nX-Thing:  a b \r\n"
                             "X-Folded: c \r\n \t d\r\n \r\nContent-Length: 0\r\n\r\n",
                             false, reply),
              State::Complete);
    using Headers = decltype(reply.headers);
    // Values lose their surrounding whitespace. Fold lines join with a single space, so "c " plus
    // " \t d" becomes "c d", and a fold of only spaces adds nothing. Names keep their case and
    // their order.
    EXPECT_EQ(reply.headers, (Headers{{"X-Thing", "a b"}, {"X-Folded", "c d"}, {"Content-Length", "0"}}));
}

// One line, interim replies without end, or a header folded without end: the head's limit holds.
TEST(HttpReply, RefusesAnEndlessHead)
{
    // These two heads outgrow kHttpReplyMaxHead without any single long line: one repeats 100
    // Continue replies, the other repeats fold lines.
    std::string interims, folds = "HTTP/1.1 200 OK\r\nX-Folded: a\r\n";
    while (interims.size() <= kHttpReplyMaxHead) interims += "HTTP/1.1 100 Continue\r\n\r\n";
    while (folds.size() <= kHttpReplyMaxHead) folds += " b\r\n";
    // The first head is a single line longer than the limit.
    for (const std::string& head : {"HTTP/1.1 200 OK\r\n" + std::string(kHttpReplyMaxHead, 'x'), interims, folds}) {
        HttpReplyReader reader;
        // The whole head goes to one Read, which returns the resulting state.
        EXPECT_EQ(reader.Read(head), State::Malformed) << head.substr(0, 40);
        EXPECT_LE(reader.MostBytesKept(), kHttpReplyMaxHead) << head.substr(0, 40);
    }
}

TEST(FormEncoding, EscapesEverythingButUnreservedCharacters)
{
    EXPECT_EQ(URLEncode("aZ09-._~"), "aZ09-._~");
    // A space becomes %20 rather than +, and each UTF-8 byte is escaped on its own, so "ü" gives
    // %C3%BC.
    EXPECT_EQ(URLEncode("a b&c=d+e%f\r\nü"), "a%20b%26c%3Dd%2Be%25f%0D%0A%C3%BC");
    EXPECT_EQ(FormEncode({{"text", "x=1&y"}}), "text=x%3D1%26y");
    // An empty value still yields "a=", names are escaped like values, and pairs are joined by &.
    EXPECT_EQ(FormEncode({{"a", ""}, {"b c", "d"}}), "a=&b%20c=d");
}
