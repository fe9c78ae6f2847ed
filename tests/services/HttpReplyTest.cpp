#include "services/FormEncoding.h"
#include "services/HttpReply.h"

#include <gtest/gtest.h>

#include <string>

using State = HttpReply::State;

TEST(HttpReply, ReadsWholeRepliesAndWaitsForTheRest)
{
    const struct {
        const char* bytes;
        bool atEnd;
        State state;
        int status;
        const char* body;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK", false, State::Complete, 200, "OK"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nOK", false, State::Incomplete, 0, ""},
        {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nOK", true, State::Malformed, 0, ""},
        {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOKextra", false, State::Complete, 200, "OK"},
        {"HTTP/1.0 200 OK\r\n\r\nok...", false, State::Incomplete, 0, ""},
        {"HTTP/1.0 200 OK\r\n\r\nok...", true, State::Complete, 200, "ok..."},
        {"HTTP/1.1 200 OK\nContent-Length: 2\n\nNO", false, State::Complete, 200, "NO"},  // bare LF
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
    };
    for (const auto& c : cases) {
        HttpReply reply;
        EXPECT_EQ(ParseHttpReply(c.bytes, c.atEnd, reply), c.state) << c.bytes;
        if (c.state != State::Complete) continue;
        EXPECT_EQ(reply.status, c.status) << c.bytes;
        EXPECT_EQ(reply.body, c.body) << c.bytes;
    }
}

TEST(HttpReply, KeepsHeadersAsSent)
{
    HttpReply reply;
    ASSERT_EQ(ParseHttpReply("HTTP/1.1 200 OK\r\nX-Thing:  a b \r\nContent-Length: 0\r\n\r\n", false, reply),
              State::Complete);
    ASSERT_EQ(reply.headers.size(), 2u);
    EXPECT_EQ(reply.headers[0].first, "X-Thing");
    EXPECT_EQ(reply.headers[0].second, "a b");
}

TEST(HttpReply, RefusesAnEndlessHead)
{
    HttpReply reply;
    const std::string head = "HTTP/1.1 200 OK\r\n" + std::string(kHttpReplyMaxHead, 'x');
    EXPECT_EQ(ParseHttpReply(head, false, reply), State::Malformed);
}

TEST(FormEncoding, EscapesEverythingButUnreservedCharacters)
{
    EXPECT_EQ(URLEncode("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(URLEncode("a b&c=d+e%f\r\nü"), "a%20b%26c%3Dd%2Be%25f%0D%0A%C3%BC");
    EXPECT_EQ(FormEncode({{"text", "x=1&y"}}), "text=x%3D1%26y");
    EXPECT_EQ(FormEncode({{"a", ""}, {"b c", "d"}}), "a=&b%20c=d");
}
