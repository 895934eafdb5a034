#pragma once

#include <string>

namespace lv::test {

// One raw HTTP/1.1 request to 127.0.0.1:`port`, sent exactly as given (so that paths
// such as "/../x" reach the server unnormalised), and its answer.
struct HttpAnswer {
    int status = 0;  // 0: no answer (connection refused or closed)
    std::string contentType;
    std::string body;
};
HttpAnswer HttpRequest(int port, const std::string& target, const std::string& method = "GET",
                       const std::string& host = "");

}  // namespace lv::test
