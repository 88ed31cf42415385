// What a pack holds is read once, when the packs are found: lookups answer
// as a walk of the pack from its start does (hits, misses, case,
// separators, a name stored twice) and, once the packs are found, need no
// helper at all. A file named like a pack that is not a regular file is
// refused before anything opens it, by the library and by the helper alike.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unrar/dll.hpp>

#include <cctype>
#include <chrono>
#include <string>
#include <vector>

#include "common/helper_process.h"
#include "packs/qbx_protocol.h"
#include "packs/tests/pack_fixture.h"

namespace pack_fixture {
namespace {

using QbxIndex = PackTest;
using namespace std::chrono_literals;

// Names compared as game paths: ASCII case and the two separators alike.
bool same_game_path(const char* stored, const std::string& wanted) {
  const auto fold = [](unsigned char c) { return c == '/' ? '\\' : std::tolower(c); };
  size_t i = 0;
  for (; stored[i] && i < wanted.size(); ++i)
    if (fold(stored[i]) != fold(wanted[i])) return false;
  return stored[i] == '\0' && i == wanted.size();
}

// The size of the first entry of that name, walking the pack from its start
// with UnRAR here in the test; -1 when the walk finds none.
long long walk_size(const fs::path& pack, const std::string& name) {
  std::string path = pack.string();
  RAROpenArchiveDataEx open{};
  open.ArcName = path.data();
  open.OpenMode = RAR_OM_LIST;
  HANDLE h = RAROpenArchiveEx(&open);
  if (!h) return -1;
  static RARHeaderDataEx header;
  long long found = -1;
  while (found < 0 && RARReadHeaderEx(h, &header) == ERAR_SUCCESS) {
    if (same_game_path(header.FileName, name))
      found = static_cast<long long>(uint64_t{header.UnpSizeHigh} << 32 | header.UnpSize);
    else if (RARProcessFile(h, RAR_SKIP, nullptr, nullptr) != ERAR_SUCCESS)
      break;
  }
  RARCloseArchive(h);
  return found;
}

// Every way of asking for a stored name that a player's files might use,
// and near misses of it.
std::vector<std::string> spellings(const std::string& name) {
  std::string upper = name, lower = name, slashes = name, mixed = name;
  for (size_t i = 0; i < name.size(); ++i) {
    upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    if (name[i] == '\\') slashes[i] = '/';
    if (i % 2) mixed[i] = upper[i];
  }
  const size_t folder = name.rfind('\\');
  std::vector<std::string> all = {name, upper, lower, slashes, mixed, name + "x", name + "\\", "\\" + name,
                                  name.substr(0, name.size() - 1)};
  if (folder != std::string::npos) {
    all.push_back(name.substr(folder + 1));
    all.push_back(name.substr(0, folder));
    all.push_back(name.substr(0, folder) + "\\\\" + name.substr(folder + 1));
  }
  return all;
}

// Stops the helper: any request to it would wait past its patience and fail
// with a message.
struct stopped_helper {
  std::vector<pid_t> pids = unpackers();
  stopped_helper() {
    for (pid_t p : pids) ::kill(p, SIGSTOP);
  }
  ~stopped_helper() {
    for (pid_t p : pids) ::kill(p, SIGCONT);
  }
};

TEST_F(QbxIndex, LookupsAnswerAsAWalkOfThePackDoes) {
  const std::vector<entry> rar5 = {{"maps\\Track1.MS3D", "track one"},
                                   {"maps\\sub\\deep.ms3d", "deep"},
                                   {"Textures\\Car Paint.tga", std::string(70000, 'c')},
                                   {"races\\demo.dat", "demo race"},
                                   {"readme.txt", "top level"}};
  // Stored twice under names equal but for case: the first is the one found.
  const std::vector<entry> rar4 = {{"textures\\Car.tga", "first"},
                                   {"TEXTURES\\car.TGA", "the second one"},
                                   {"gui\\menus\\Main.menu", "menu"},
                                   {"races\\demo.dat", "shadowed by a.qbx"},
                                   {"text\\\xC1rv\xEDz.txt", "code page 1250"}};
  make_rar("base/a.qbx", rar5);
  make_rar4("base/b.qbx", rar4);
  find_packs();
  ASSERT_EQ(list.numPacks, 2);

  std::vector<std::string> queries = {"", "\\", "maps", "maps\\", "no\\such.file", std::string(2000, 'n'),
                                      "text\\\xE1rv\xEDz.txt"};
  for (const auto* entries : {&rar5, &rar4})
    for (const auto& [name, bytes] : *entries)
      for (const std::string& q : spellings(name)) queries.push_back(q);

  // The answer of a walk: the first pack whose walk finds the name.
  const auto walked = [](const std::string& q) {
    for (const char* pack : {"base/a.qbx", "base/b.qbx"})
      if (long long size = walk_size(pack, q); size >= 0) return size;
    return -1LL;
  };
  {
    // Whether a pack holds a name needs no helper once the packs are found.
    stopped_helper stopped;
    ASSERT_EQ(stopped.pids.size(), 1u);
    for (const std::string& q : queries)
      EXPECT_EQ(qbx.existsfile(q.c_str(), &list), walked(q) >= 0 ? 1 : 0) << q;
  }
  for (const std::string& q : queries) EXPECT_EQ(qbx.getfilesize(q.c_str(), &list), walked(q)) << q;
  EXPECT_EQ(read_whole("TEXTURES/CAR.TGA"), "first");
  EXPECT_EQ(read_whole("Races\\Demo.dat"), "demo race");
  EXPECT_FALSE(printed("ERROR"));
}

// A pack of 20 000 entries: with the helper stopped, hits, misses, files
// looked for on disk and in the packs, and listings all answer at once.
TEST_F(QbxIndex, LookupsMissesAndListingsNeedNoHelperOnceThePacksAreFound) {
  std::vector<entry> entries;
  for (int i = 0; i < 20000; ++i) entries.push_back({"maps\\track" + std::to_string(i) + ".ms3d", "t"});
  make_rar4("base/big.qbx", entries);
  write_file("gui/disk.menu", "on disk");
  find_packs();
  ASSERT_EQ(list.packs[0].numEntries, 20000);

  stopped_helper stopped;
  ASSERT_EQ(stopped.pids.size(), 1u);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 20000; i += 10) {
    const std::string hit = "MAPS\\TRACK" + std::to_string(i) + ".MS3D";
    const std::string miss = "gui\\missing" + std::to_string(i) + ".menu";
    ASSERT_EQ(qbx.existsfile(hit.c_str(), &list), 1) << hit;
    ASSERT_EQ(qbx.existsfile(miss.c_str(), &list), 0) << miss;
    ASSERT_EQ(read_whole(miss.c_str()), "<missing>");
    ASSERT_EQ(qbx.getfilesize(miss.c_str(), &list), -1);
    ASSERT_STREQ(qbx.getfilename(miss.c_str(), &list), miss.c_str());
  }
  EXPECT_EQ(read_whole("gui\\disk.menu"), "on disk");
  file_listing rec{nullptr, 0, "ms3d", "maps\\"};
  qbx.listingfiles(qbx_list_both, &rec, &list);
  EXPECT_EQ(rec.count, 20000);
  std::free(rec.names);
  output_lines().clear();
  qbx.dirfiles(&list, "maps\\track19999");
  EXPECT_EQ(output_lines().size(), 3u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);  // a walk per lookup takes minutes
  EXPECT_FALSE(printed("ERROR"));
}

// A pipe named like a pack would hold whoever opens it until someone writes
// to it; a folder is no pack either. Both are refused by name, the packs
// beside them read as ever.
TEST_F(QbxIndex, AFifoOrAFolderNamedLikeAPackIsRefusedUnopened) {
  ASSERT_EQ(::mkfifo("base/zz.qbx", 0600), 0);
  fs::create_directories("base/dir.qbx");
  make_rar("base/a.qbx", {{"races\\demo.dat", "demo race"}});
  const auto start = std::chrono::steady_clock::now();
  find_packs();
  ASSERT_EQ(list.numPacks, 3);
  EXPECT_TRUE(printed("ERROR: Cannot open pack base\\zz.qbx: it is a FIFO, not a file."));
  EXPECT_TRUE(printed("ERROR: Cannot open pack base\\dir.qbx: it is a folder, not a file."));
  EXPECT_EQ(qbx.getfiles(&list, 2), 0);
  EXPECT_EQ(read_whole("races\\demo.dat"), "demo race");
  EXPECT_EQ(read_whole("races\\other.dat"), "<missing>");
  EXPECT_EQ(qbx.existsfile("races\\other.dat", &list), 0);
  qbx.listfiles(&list, 2);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
}

// The helper, asked directly in its own words: a pack that does not open
// answers every request alike, and one that is not a regular file is never
// opened (a pipe would hold the helper for ever).
TEST_F(QbxIndex, EveryRequestToAPackThatDoesNotOpenGetsTheSameAnswer) {
  ASSERT_EQ(::mkfifo("fifo.qbx", 0600), 0);
  fs::create_directories("folder.qbx");
  write_file("text.qbx", "this is not a pack");
  helper_process helper(MOX_GAME_DIR "/qbx_unpack", 5s);
  struct Case {
    const char* pack;
    const char* reason;
  } cases[] = {{"fifo.qbx", "it is a FIFO, not a file"},
               {"folder.qbx", "it is a folder, not a file"},
               {"missing.qbx", "cannot open"},
               {"text.qbx", "not a valid pack"}};
  for (const Case& c : cases) {
    for (qbx_operation operation : {qbx_operation::list, qbx_operation::unpack}) {
      const qbx_request request{.operation = operation,
                                .pack = (tree_.root() / c.pack).string(),
                                .name = "a.txt",
                                .password = ""};
      qbx_status status;
      int records = 0;
      const auto outcome = helper.ask([&](helper_writer& out) { return qbx_send(out, request); },
                                      [&](helper_reader& in) {
                                        for (qbx_record kind; qbx_receive_kind(in, kind); ++records)
                                          if (kind == qbx_record::status) return qbx_receive(in, status);
                                        return false;
                                      });
      ASSERT_EQ(outcome, helper_process::outcome::answered) << c.pack;
      EXPECT_EQ(status.code, qbx_result::cannot_open) << c.pack;
      EXPECT_EQ(status.reason, c.reason) << c.pack;
      EXPECT_EQ(records, 0) << c.pack;
    }
  }
}

}  // namespace
}  // namespace pack_fixture
