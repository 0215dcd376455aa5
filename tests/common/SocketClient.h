#ifndef KORVANE_TEST_SOCKETCLIENT_H
#define KORVANE_TEST_SOCKETCLIENT_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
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

}

#endif
