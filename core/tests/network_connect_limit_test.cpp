// A client's connect to a server that never answers ends in each of the
// three layers after the time a Windows client waits, with the layer's
// failure code and message, instead of holding its caller for minutes. The
// three wait side by side, each in a process of its own.
#include "network_twin_layers.h"

#include <sys/wait.h>


namespace {

using clock_type = std::chrono::steady_clock;

TEST_F(core_net_test, AConnectToAServerThatNeverAnswersEndsInTime) {
  // A listener whose queue is full and never emptied: what connects next
  // gets no answer at all.
  SOCKET deaf = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  const int port = free_port_pair();
  sockaddr_in local = host_address("127.0.0.1", port);
  ASSERT_EQ(bind(deaf, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
  ASSERT_EQ(listen(deaf, 0), 0);
  std::vector<SOCKET> fillers;
  for (int i = 0; i < 4; i++) fillers.push_back(connect_nowait("127.0.0.1", port));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));

  const struct {
    const char* layer;
    int (*connect)(int port);
    const char* failed;
  } attempts[] = {
      {"NW", [](int p) { return network_connect("127.0.0.1", p); }, "^1ERROR^4 NW: Failed to connect."},
      {"NW2", [](int p) { return network2_client_connect("127.0.0.1", p, p + 1); }, "^1ERROR^4 NW2: Failed to connect."},
      {"NW3", [](int p) { return network3_client_connect(nullptr, "127.0.0.1", p, p + 1); },
       "^1ERROR^4 NW3: Failed to connect."},
  };
  const auto start = clock_type::now();
  std::vector<pid_t> children;
  for (const auto& a : attempts) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) _exit(a.connect(port) == -13 && printed(a.failed) ? 0 : 1);
    children.push_back(pid);
  }
  const auto limit = std::chrono::milliseconds(MOX_WS_CONNECT_LIMIT_MS);
  for (size_t i = 0; i < children.size(); i++) {
    SCOPED_TRACE(attempts[i].layer);
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(children[i], &status, WNOHANG)) == 0 && clock_type::now() - start < limit * 3)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (done == 0) {
      kill(children[i], SIGKILL);
      waitpid(children[i], &status, 0);
      ADD_FAILURE() << "still connecting after " << 3 * MOX_WS_CONNECT_LIMIT_MS << " ms";
      continue;
    }
    const auto took = clock_type::now() - start;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "not the failure code and message";
    EXPECT_GE(took, limit);  // it waited: the peer did not refuse (and gave up: it ended)
  }
  for (SOCKET s : fillers) closesocket(s);
  closesocket(deaf);
}

}  // namespace
