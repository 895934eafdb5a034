#pragma once

#include <string>

namespace lv {

// The socket of one client's connection, found among the process's open descriptors by
// its two ends (the HTTP library hands a request handler the addresses but not the
// socket), so that a long conversion can learn that its client has gone.
class ClientConnection {
public:
    // Finds the connected TCP socket whose local end is localAddress:localPort and whose
    // peer is remoteAddress:remotePort. A connection being served stays open while its
    // handler runs, so the descriptor found is that connection's.
    ClientConnection(const std::string& localAddress, int localPort,
                     const std::string& remoteAddress, int remotePort);

    bool found() const { return fd_ >= 0; }
    // Whether the client has closed or reset its side: the socket reads as ended, fails,
    // or hangs up. Data the client sent ahead is left unread. False when not found.
    bool Gone() const;

    // Reads nothing more from the client: the connection ends once the answer is out,
    // instead of the rest of a refused upload being taken for a next request.
    void StopReading() const;

private:
    int fd_ = -1;
};

}  // namespace lv
