/*
 * Loads the service's token from the first line of a file. It checks a request's Authorization
 * header against that token without stopping at the first byte that differs.
 */
#include "service/BearerToken.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace lv {

bool ReadBearerToken(const std::string& path, std::string& token, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read the token file " + path + ": " + std::strerror(errno);
        return false;
    }
    std::getline(file, token);
    // A file written with CRLF line ends would otherwise keep the carriage return in the token.
    if (!token.empty() && token.back() == '\r')
        token.pop_back();
    if (token.size() < 16) {
        error = "the token in " + path + " is shorter than 16 characters";
        return false;
    }
    return true;
}

bool BearerTokenMatches(const std::string& authorization, const std::string& expected) {
    static const std::string kScheme = "Bearer ";
    if (authorization.size() < kScheme.size() ||
        authorization.compare(0, kScheme.size(), kScheme) != 0)
        return false;
    const char* given = authorization.data() + kScheme.size();
    const size_t givenSize = authorization.size() - kScheme.size();
    // Every byte of the expected token is looked at, whatever the given one holds.
    unsigned difference = givenSize == expected.size() ? 0 : 1;
    for (size_t i = 0; i < expected.size(); ++i) {
        const char other = i < givenSize ? given[i] : 0;
        difference |= static_cast<unsigned char>(other ^ expected[i]);
    }
    return difference == 0;
}

}  // namespace lv
