#ifndef KORVANE_TEST_SOCKETCLIENT_H
#define KORVANE_TEST_SOCKETCLIENT_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Eventually.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace KorvaneTest {

// A TCP port of 127.0.0.1 that was free a moment ago.
inline int freePort() {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(probe, reinterpret_cast<sockaddr*>(&where), sizeof where);
  socklen_t length = sizeof where;
  getsockname(probe, reinterpret_cast<sockaddr*>(&where), &length);
  close(probe);
  return ntohs(where.sin_port);
}

// A connection to 127.0.0.1:port; -1 when it was refused.
inline int connectTo(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(uint16_t(port));
  where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Everything the server sends until it closes (or `seconds` pass).
inline std::string readAll(int fd, int seconds = 20) {
  std::string all;
  char buffer[65536];
  pollfd watched{fd, POLLIN, 0};
  while (poll(&watched, 1, seconds * 1000) == 1) {
    const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    all.append(buffer, size_t(got));
  }
  return all;
}

// Reads exactly the greeting.
inline std::string greeting(int fd) {
  std::string all;
  char c;
  while (all.size() < 4 || all.compare(all.size() - 2, 2, "\n\n") != 0) {
    if (recv(fd, &c, 1, 0) != 1) break;
    all.push_back(c);
  }
  return all;
}


// Waits until the server has read every byte sent on `fd` so far (its end
// of the connection holds none unread): what is sent next reaches it in a
// read of its own, as the socket protocol's closing empty line must.
inline bool readByServer(int fd) {
  sockaddr_in mine{}, theirs{};
  socklen_t length = sizeof mine;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&mine), &length) != 0) return false;
  length = sizeof theirs;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&theirs), &length) != 0) return false;
  // The kernel's table shows an address as its four bytes read as a number of this machine.
  char ends[32];
  snprintf(ends, sizeof ends, ":%04X %08X:%04X", ntohs(theirs.sin_port), unsigned(mine.sin_addr.s_addr), ntohs(mine.sin_port));
  return eventually([&] {
    std::ifstream table("/proc/net/tcp");
    std::string line;
    while (std::getline(table, line)) {
      // "sl local rem st tx_queue:rx_queue ...": the server's end is local to its port.
      if (line.find(ends) == std::string::npos) continue;
      std::istringstream fields(line);
      std::string number, local, remote, state, queues;
      fields >> number >> local >> remote >> state >> queues;
      return queues.size() == 17 && queues.compare(9, 8, "00000000") == 0;
    }
    return false;
  });
}

}

#endif
