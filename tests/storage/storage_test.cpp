/*
 * Exercises the storage layer against real files, links, pipes and a child process: path
 * confinement, base folders, atomic writes, the database and the XML and JSON readers. Tests that
 * touch the disk own a TempDir, and the fixtures Tree and FoldersTest build their starting layout
 * inside one, so no files pass from one test to the next. Failures of the storage calls come back
 * as values that convert to false, so a refusal is checked with EXPECT_FALSE, and results are
 * asserted before they are dereferenced. Environment variables and the umask belong to the whole
 * process, so the tests that change them put them back before their first fatal assertion.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/stage.h"
#include "engine/storage/database.h"
#include "engine/storage/folders.h"
#include "engine/storage/json.h"
#include "engine/storage/xml.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// A fresh folder for each test, removed afterwards (remove_all never follows links).
struct TempDir {
  TempDir() {
    // mkdtemp overwrites the six X characters in place, so it needs a writable string of its own
    // rather than a literal.
    std::string tmpl = (fs::temp_directory_path() / "storage-test-XXXXXX").string();
    path = ::mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, which matters because an exception
    // leaving a destructor ends the process.
    fs::remove_all(path, ec);
  }
  fs::path path;
};

// The stream is a temporary, so it is flushed and closed at the end of its statement and the text
// can be read back as soon as this returns. Existing content is truncated.
void writeText(const fs::path& p, const std::string& s) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << s;
}

// A failed read becomes a marker string holding the error, so a comparison with the expected
// content fails and shows the reason instead of dereferencing an empty result.
std::string readText(const fs::path& p) {
  auto r = readWholeFile(p.string());
  return r ? *r : "<unreadable: " + r.error() + ">";
}

// Follows links and keeps only the permission bits. The zeroed struct makes a failed stat yield 0,
// which matches none of the modes expected here.
int modeOf(const fs::path& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st.st_mode & 0777;
}

// root/sub/file.txt, outside/secret.txt and links of every kind inside root.
struct Tree : ::testing::Test {
  Tree() {
    root = tmp.path / "root";
    outside = tmp.path / "outside";
    writeText(root / "sub" / "file.txt", "inside");
    fs::create_directories(root / "sub" / "deeper");
    writeText(outside / "secret.txt", "secret");
    fs::create_directory_symlink(root / "sub", root / "link_in");
    fs::create_directory_symlink(outside, root / "link_out");
    fs::create_symlink(outside / "secret.txt", root / "link_out_file");
    fs::create_symlink("/nonexistent/target", root / "dangling");
    // Relative targets resolve from the folder holding the link: from root/sub, "../../outside"
    // climbs past root to the sibling folder, while "../sub" on the next line leads back to
    // root/sub.
    fs::create_directory_symlink("../../outside", root / "sub" / "rel_out");
    fs::create_directory_symlink("../sub", root / "sub" / "rel_in");
  }
  TempDir tmp;
  fs::path root, outside;
};

using Confinement = Tree;

TEST_F(Confinement, Table) {
  struct Case {
    std::string path;
    std::optional<std::string> expected;  // relative to root; nothing: refused
  };
  // Being refused depends on more than where a path ends up: "sub/../sub/file.txt" would land
  // inside root, yet its ".." component is enough to reject it, while "..." is an ordinary name.
  // Paths that don't exist yet are accepted, but a dangling link is not. The last case passes a
  // length of 6 so that the string keeps its embedded NUL; without it the literal would stop at
  // "sub" and be valid.
  const std::vector<Case> cases = {
      {"", ""},
      {".", ""},
      {"sub/file.txt", "sub/file.txt"},
      {"sub//deeper/./new.txt", "sub/deeper/new.txt"},
      {"not/made/yet.txt", "not/made/yet.txt"},
      {"...", "..."},
      {"assets/close_btn.png", "assets/close_btn.png"},  // taken literally
      {"link_in/file.txt", "link_in/file.txt"},          // a link that stays inside
      {"sub/rel_in/file.txt", "sub/rel_in/file.txt"},
      {"/etc/passwd", std::nullopt},
      {"../outside/secret.txt", std::nullopt},
      {"sub/../sub/file.txt", std::nullopt},
      {"sub/..", std::nullopt},
      {"link_out/secret.txt", std::nullopt},
      {"link_out", std::nullopt},
      {"link_out_file", std::nullopt},
      {"sub/rel_out/secret.txt", std::nullopt},
      {"dangling", std::nullopt},
      {std::string("sub\0/x", 6), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("path: " + c.path);
    auto r = confinePath(root.string(), c.path);
    if (c.expected) {
      ASSERT_TRUE(r) << r.error();
      // An empty expectation is compared with root itself, because root / "" would add a trailing
      // separator and compare unequal. Accepted links keep their spelling: "link_in/file.txt" is
      // not rewritten to "sub/file.txt".
      EXPECT_EQ(fs::path(*r), c.expected->empty() ? root : root / *c.expected);
    } else {
      EXPECT_FALSE(r);
    }
  }
}

// Checks the same confinement through the resolver that Folders hands out, first installed in a
// Stage and then called directly with an explicit base.
TEST_F(Confinement, StageResolverUsesTheBase) {
  auto folders =
      Folders::open({.resourceDir = root.string(), .dataDir = (tmp.path / "data").string()});
  ASSERT_TRUE(folders) << folders.error();
  Stage stage;
  stage.setPathResolver(folders->resolver());
  EXPECT_FALSE(stage.resolvePath("link_out/secret.txt"));
  // A refused path surfaces here as a null image, not as an error value.
  EXPECT_EQ(stage.newImage(nullptr, "link_out/secret.txt"), nullptr);
  // The expected side is canonical because Folders reports its bases with links resolved, and the
  // system's temporary folder may itself be reached through a link.
  EXPECT_EQ(fs::path(*stage.resolvePath("sub/file.txt")), fs::canonical(root) / "sub/file.txt");

  auto resolve = folders->resolver();
  auto img = resolve("sub/file.txt", BaseDir::Resource);
  ASSERT_TRUE(img);
  EXPECT_EQ(readText(*img), "inside");
  EXPECT_FALSE(resolve("link_out/secret.txt", BaseDir::Resource));
  // No a.png exists in the documents folder; resolving succeeds anyway, so a path can be obtained
  // for a file still to be written.
  auto doc = resolve("a.png", BaseDir::Documents);
  ASSERT_TRUE(doc);
  EXPECT_EQ(fs::path(*doc).parent_path(), fs::canonical(tmp.path / "data" / "documents"));
}

// Opens a Folders on a resource folder made beforehand and a data folder that doesn't exist yet,
// which leaves its creation to Folders::open.
struct FoldersTest : ::testing::Test {
  FoldersTest() {
    fs::create_directories(tmp.path / "res");
    auto f = Folders::open(
        {.resourceDir = (tmp.path / "res").string(), .dataDir = (tmp.path / "data").string()});
    // ASSERT_TRUE returns from the enclosing function and can't be used in a constructor, so this
    // check is non-fatal and the optional is filled only on success.
    EXPECT_TRUE(f) << f.error();
    if (f) folders.emplace(std::move(*f));
  }
  // Builds the on-disk path directly, without the checks in Folders, so tests can plant links and
  // inspect results independently of the code under test.
  fs::path doc(const std::string& rel) { return fs::path(folders->path(BaseDir::Documents)) / rel; }
  // Declared before folders, so it is destroyed after it and the directory outlives the object
  // that works in it.
  TempDir tmp;
  std::optional<Folders> folders;
};

TEST_F(FoldersTest, BasesArePrivateUnderTheDataFolder) {
  for (auto [base, name] :
       {std::pair{BaseDir::Documents, "documents"}, std::pair{BaseDir::Temporary, "temporary"},
        std::pair{BaseDir::Caches, "caches"}}) {
    fs::path p = folders->path(base);
    // fs::canonical throws on a missing path, so this also proves that the folder was created.
    EXPECT_EQ(p, fs::canonical(tmp.path / "data" / name));
    EXPECT_EQ(modeOf(p), 0700) << name;
  }
  EXPECT_EQ(fs::path(folders->appData()), fs::canonical(tmp.path / "data"));
  EXPECT_EQ(fs::path(folders->path(BaseDir::Resource)), fs::canonical(tmp.path / "res"));
}

TEST_F(FoldersTest, XdgFoldersAndTheirFallbacks) {
  struct Env {
    const char* name;
    // Stays empty when the variable was unset, which differs from set but empty; the restore loop
    // then calls unsetenv instead of setenv.
    std::optional<std::string> saved;
  } vars[] = {{"HOME", {}}, {"XDG_DATA_HOME", {}}, {"XDG_CACHE_HOME", {}}, {"XDG_RUNTIME_DIR", {}}};
  for (auto& v : vars)
    if (const char* s = std::getenv(v.name)) v.saved = s;

  // Only run is created here. The home and cache folders are left missing, so the later checks
  // also show that open creates the whole chain below them.
  fs::path home = tmp.path / "home", run = tmp.path / "run";
  fs::create_directories(run);
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  ::setenv("XDG_CACHE_HOME", (tmp.path / "cache").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
  // An empty dataDir selects the environment's folders. The relative XDG_DATA_HOME is ignored, so
  // the data goes to .local/share under HOME, while the cache and runtime variables are absolute
  // and are used as given.
  auto f = Folders::open({.resourceDir = (tmp.path / "res").string(), .dataDir = ""});

  // Restored before any assertion on f, since a failed ASSERT would return early and leave the
  // changed variables to later tests.
  for (auto& v : vars) {
    if (v.saved)
      ::setenv(v.name, v.saved->c_str(), 1);
    else
      ::unsetenv(v.name);
  }
  ASSERT_TRUE(f) << f.error();
  fs::path canonTmp = fs::canonical(tmp.path);
  EXPECT_EQ(fs::path(f->path(BaseDir::Documents)),
            canonTmp / "home/.local/share/fennick/documents");
  EXPECT_EQ(fs::path(f->appData()), canonTmp / "home/.local/share/fennick");
  EXPECT_EQ(fs::path(f->path(BaseDir::Caches)), canonTmp / "cache/fennick/caches");
  EXPECT_EQ(fs::path(f->path(BaseDir::Temporary)), canonTmp / "run/fennick/temporary");
  EXPECT_EQ(modeOf(canonTmp / "home/.local/share/fennick"), 0700);
  EXPECT_EQ(modeOf(f->path(BaseDir::Temporary)), 0700);
}

TEST_F(FoldersTest, FileOperations) {
  const auto D = BaseDir::Documents;
  ASSERT_TRUE(folders->write("version.txt", D, "2"));
  EXPECT_EQ(*folders->read("version.txt", D), "2");
  ASSERT_TRUE(folders->write("version.txt", D, "3"));  // replaces the whole file
  EXPECT_EQ(*folders->read("version.txt", D), "3");
  EXPECT_TRUE(folders->exists("version.txt", D));
  EXPECT_FALSE(folders->isDirectory("version.txt", D));

  // createDirectory: nothing under a missing parent; an existing folder keeps its files.
  EXPECT_FALSE(folders->createDirectory("capital", "recordings", D));
  EXPECT_FALSE(folders->exists("recordings", D));
  ASSERT_TRUE(folders->createDirectory("recordings", "", D));
  ASSERT_TRUE(folders->createDirectory("capital", "recordings", D));
  ASSERT_TRUE(folders->write("recordings/capital/1.wav", D, "RIFF"));
  // Repeating the call on an existing folder counts as success, and the file written just before
  // must still be there.
  ASSERT_TRUE(folders->createDirectory("capital", "recordings", D));
  EXPECT_TRUE(folders->exists("recordings/capital/1.wav", D));
  EXPECT_EQ(modeOf(doc("recordings/capital")), 0700);

  // With true the listing descends into subfolders. Names are relative to the listed folder, and a
  // folder comes before its contents.
  auto listed = folders->list("recordings", D, true);
  ASSERT_TRUE(listed);
  EXPECT_EQ(*listed, (std::vector<DirEntry>{{"capital", EntryKind::Directory},
                                            {"capital/1.wav", EntryKind::File}}));

  EXPECT_TRUE(folders->remove("recordings/capital/1.wav", D));
  EXPECT_FALSE(folders->exists("recordings/capital/1.wav", D));
  // Removing something already gone is reported as a failure, unlike emptying a missing folder,
  // which succeeds with a count of zero.
  EXPECT_FALSE(folders->remove("recordings/capital/1.wav", D));

  // The shipped resources are never written.
  fs::create_directories(tmp.path / "res" / "x");
  EXPECT_FALSE(folders->write("new.txt", BaseDir::Resource, "x"));
  EXPECT_FALSE(folders->createDirectory("y", "", BaseDir::Resource));
  // The folder x was created above, so this refusal can't be put down to a missing folder; it
  // comes from the Resource base.
  EXPECT_FALSE(folders->empty("x", BaseDir::Resource));
  EXPECT_FALSE(fs::exists(tmp.path / "res" / "new.txt"));
}

TEST_F(FoldersTest, WriteAndRemoveReplaceALinkNeverItsTarget) {
  const auto D = BaseDir::Documents;
  writeText(tmp.path / "outside.txt", "keep");
  fs::create_symlink(tmp.path / "outside.txt", doc("planted"));
  EXPECT_FALSE(folders->read("planted", D));  // reading through it is refused

  // Writing through the link would have changed outside.txt. The write replaces the directory
  // entry instead, so "planted" becomes a regular file and the link's target keeps its text.
  ASSERT_TRUE(folders->write("planted", D, "mine"));
  EXPECT_FALSE(fs::is_symlink(doc("planted")));
  EXPECT_EQ(readText(doc("planted")), "mine");
  EXPECT_EQ(readText(tmp.path / "outside.txt"), "keep");

  // The regular file left by the write has to go first, because creating a symlink fails when the
  // name is taken.
  fs::remove(doc("planted"));
  fs::create_symlink(tmp.path / "outside.txt", doc("planted"));
  ASSERT_TRUE(folders->remove("planted", D));
  // symlink_status looks at the name itself rather than at what it points to, so a leftover link
  // would be noticed even if its target had vanished.
  EXPECT_FALSE(fs::exists(fs::symlink_status(doc("planted"))));
  EXPECT_EQ(readText(tmp.path / "outside.txt"), "keep");
}

TEST_F(FoldersTest, EmptyingSparesALinkedOutsideFolder) {
  const auto D = BaseDir::Documents;
  fs::path outside = tmp.path / "elsewhere";
  writeText(outside / "precious.txt", "keep");
  for (const char* f : {"recordings/capital/1.wav", "recordings/capital/2.wav",
                        "recordings/small/deep/3.wav", "recordings/.hidden"})
    writeText(doc(f), "x");
  fs::create_directories(doc("recordings/number"));
  fs::create_directory_symlink(outside, doc("recordings/escape"));
  fs::create_directory_symlink(outside, doc("recordings/small/escape2"));
  fs::create_symlink(outside / "precious.txt", doc("recordings/file_link"));

  auto r = folders->empty("recordings", D);
  ASSERT_TRUE(r) << r.error();
  // Four files and three links make 7. Links count as removed entries in their own right, and the
  // folders that stay behind are not counted.
  EXPECT_EQ(r->removed, 7);
  EXPECT_EQ(r->failed, 0);

  auto left = folders->list("recordings", D, true);
  ASSERT_TRUE(left);
  // The folder structure survives, including number, which was empty from the start, and
  // small/deep, which lost its only file.
  EXPECT_EQ(*left, (std::vector<DirEntry>{{"capital", EntryKind::Directory},
                                          {"number", EntryKind::Directory},
                                          {"small", EntryKind::Directory},
                                          {"small/deep", EntryKind::Directory}}));
  EXPECT_EQ(readText(outside / "precious.txt"), "keep");

  auto missing = folders->empty("no_such_folder", D);
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->removed, 0);
  // Both spellings are refused outright, so emptying can reach neither the parent of the base nor
  // the file system root.
  EXPECT_FALSE(folders->empty("../", D));
  EXPECT_FALSE(folders->empty("/", D));
}

TEST(AtomicWrite, AKilledWriterLeavesTheOldContent) {
  TempDir tmp;
  fs::path file = tmp.path / "appglobal.cfg";
  ASSERT_TRUE(writeFileAtomically(file.string(), "old content"));

  // A separate process is needed because SIGKILL runs no destructors, which leaves the temporary
  // file behind as a real crash would.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Killed between the write and the rename.
    auto f = AtomicFile::create(file.string());
    // _exit skips the destructors and exit handlers inherited from the parent, so the child can't
    // delete the TempDir that the parent still uses. Code 3 means that preparing the write failed,
    // code 4 that the kill did not end the process.
    if (!f || !f->append("new content, never committed")) ::_exit(3);
    ::kill(::getpid(), SIGKILL);
    ::_exit(4);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Being ended by a signal is the only accepted outcome; a normal exit means the child never
  // reached the intended point.
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  EXPECT_EQ(readText(file), "old content");

  // The half-written copy sits under its hidden temporary name.
  int leftovers = 0;
  // rfind with start position 0 can match only at the beginning, so this is a prefix test.
  for (const auto& e : fs::directory_iterator(tmp.path))
    if (e.path().filename().string().rfind(".appglobal.cfg.tmp-", 0) == 0) ++leftovers;
  EXPECT_EQ(leftovers, 1);

  // In-process: nothing changes until commit, and an abandoned writer cleans up.
  {
    auto f = AtomicFile::create(file.string());
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->append("abandoned"));
    EXPECT_EQ(readText(file), "old content");
    EXPECT_TRUE(fs::exists(f->temporaryPath()));
  }
  auto f = AtomicFile::create(file.string());
  ASSERT_TRUE(f);
  ASSERT_TRUE(f->append("RIFF----data"));
  // Overwrites in place at byte offset 4: the four dashes after "RIFF" become "1234", and the
  // length stays 12.
  ASSERT_TRUE(f->writeAt(4, "1234"));
  // Copied before commit so that the old temporary name can still be checked afterwards.
  std::string tmpName = f->temporaryPath();
  ASSERT_TRUE(f->commit());
  EXPECT_EQ(readText(file), "RIFF1234data");
  EXPECT_FALSE(fs::exists(tmpName));
  EXPECT_EQ(modeOf(file), 0600);
}

TEST(ReadWholeFile, RefusesFoldersAndOversizedFiles) {
  TempDir tmp;
  writeText(tmp.path / "big", std::string(100, 'x'));
  EXPECT_FALSE(readWholeFile(tmp.path.string()));
  // The limit is inclusive: 100 bytes are refused with a limit of 99 and accepted with 100. An
  // oversized file is an error, not a shortened result.
  EXPECT_FALSE(readWholeFile((tmp.path / "big").string(), 99));
  EXPECT_EQ(readWholeFile((tmp.path / "big").string(), 100)->size(), 100u);
  EXPECT_FALSE(readWholeFile((tmp.path / "missing").string()));
}

TEST(Database, BoundValuesStayData) {
  TempDir tmp;
  auto db = Database::open((tmp.path / "FennickDb").string());
  ASSERT_TRUE(db) << db.error();
  ASSERT_TRUE(
      db->exec("CREATE TABLE IF NOT EXISTS pollFreqTable (ID INTEGER PRIMARY "
               "KEY,objectId,usermsgPollFreq);"));

  // Mixes both quote characters with a complete DROP statement. Pasted into the SQL text it would
  // end the literal; bound to a placeholder it has to come back byte for byte, with the table
  // still present.
  const std::string hostile = "a'b\"c'); DROP TABLE pollFreqTable; --";
  auto ins = db->query("INSERT INTO pollFreqTable (objectId, usermsgPollFreq) VALUES (?,?)",
                       {hostile, std::string("48")});
  ASSERT_TRUE(ins) << ins.error();
  EXPECT_EQ(db->changes(), 1);
  EXPECT_EQ(db->lastInsertRowId(), 1);

  auto rows = db->query(
      "SELECT usermsgPollFreq, typeof(usermsgPollFreq) AS t FROM pollFreqTable "
      "WHERE objectId=?",
      {hostile});
  ASSERT_TRUE(rows) << rows.error();
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ(sqlText(*(*rows)[0].find("usermsgPollFreq")), "48");
  EXPECT_EQ(sqlText(*(*rows)[0].find("t")), "text");  // bound text stays text
  EXPECT_EQ((*rows)[0].find("nope"), nullptr);

  auto all = db->query("SELECT objectId FROM pollFreqTable");
  ASSERT_TRUE(all);
  ASSERT_EQ(all->size(), 1u);
  EXPECT_EQ(std::get<std::string>((*all)[0].values[0]), hostile);

  // A prepared statement reused with new values.
  auto st = db->prepare("SELECT ? + 1, ?");
  ASSERT_TRUE(st);
  // Parameters are numbered from 1, while result columns are indexed from 0. The passes yield 2
  // and 42, and the second placeholder comes back as a null value.
  for (std::int64_t i : {1, 41}) {
    ASSERT_TRUE(st->bind(1, i));
    ASSERT_TRUE(st->bind(2, nullptr));
    auto row = st->step();
    // There are two layers to test: the outer result says whether the step failed, the inner one
    // whether it produced a row.
    ASSERT_TRUE(row && *row);
    EXPECT_EQ(std::get<std::int64_t>((**row).values[0]), i + 1);
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>((**row).values[1]));
    // Returns the statement to its start, so that the next pass can bind new values and step it
    // again.
    st->reset();
  }

  // One prepare accepts one statement; a second after the semicolon is an error rather than being
  // silently dropped.
  EXPECT_FALSE(db->prepare("SELECT 1; DROP TABLE pollFreqTable"));
  // The number of values must match the placeholders exactly, so both too few and too many are
  // refused.
  EXPECT_FALSE(db->query("SELECT ?", {}));
  EXPECT_FALSE(db->query("SELECT ?", {std::int64_t{1}, std::int64_t{2}}));
  EXPECT_FALSE(db->exec("NOT SQL"));
  // A floating-point value keeps its decimal part as text, so 91.0 and the integer 91 stay
  // distinguishable.
  EXPECT_EQ(sqlText(SqlValue{91.0}), "91.0");
  EXPECT_EQ(sqlText(SqlValue{std::int64_t{91}}), "91");

  db->close();
  EXPECT_FALSE(db->isOpen());
  EXPECT_FALSE(db->exec("SELECT 1"));
  db->close();  // twice is harmless

  // The link points at a valid database, so opening is refused because of the link and not because
  // of the content.
  fs::create_symlink(tmp.path / "FennickDb", tmp.path / "linked.db");
  EXPECT_FALSE(Database::open((tmp.path / "linked.db").string()));
}

TEST(Database, ANewDatabaseIsPrivate) {
  TempDir tmp;
  // With umask 022 a file created with the usual 0666 would end up as 0644, so finding 0600 below
  // shows that the restriction comes from Database::open and not from the caller's umask.
  const mode_t old = ::umask(022);
  auto db = Database::open((tmp.path / "FennickDb").string());
  ::umask(old);
  ASSERT_TRUE(db) << db.error();
  ASSERT_TRUE(db->exec("CREATE TABLE t (a)"));
  EXPECT_EQ(modeOf(tmp.path / "FennickDb"), 0600);
  db->close();
  // One that exists keeps its own mode.
  ::chmod((tmp.path / "FennickDb").c_str(), 0640);
  ASSERT_TRUE(Database::open((tmp.path / "FennickDb").string()));
  EXPECT_EQ(modeOf(tmp.path / "FennickDb"), 0640);
}

TEST(Xml, ElementsInDocumentOrder) {
  auto root = parseXml(R"(<?xml version="1.0" encoding="UTF-8"?>
<letters>
  <!-- a comment -->
  <letter name="A" image="big/A.png" sound="">
    <point x="10" y="20"/>
    <pt x="30"/>
  </letter>
  <word name="bad">b&amp;d <![CDATA[<raw>]]> &#x41;</word>
</letters>)");
  ASSERT_TRUE(root) << root.error();
  EXPECT_EQ(root->name, "letters");
  // Only elements become children: the comment and the whitespace around it are not counted.
  ASSERT_EQ(root->children.size(), 2u);
  const auto& a = root->children[0];
  EXPECT_EQ(a.attributes, (std::vector<std::pair<std::string, std::string>>{
                              {"name", "A"}, {"image", "big/A.png"}, {"sound", ""}}));
  // An attribute that is present but empty gives a pointer to "", while a missing one gives null,
  // so callers can tell them apart.
  ASSERT_NE(a.attribute("sound"), nullptr);
  EXPECT_EQ(*a.attribute("sound"), "");
  EXPECT_EQ(a.attribute("pic"), nullptr);
  ASSERT_EQ(a.children.size(), 2u);
  EXPECT_EQ(a.children[1].name, "pt");
  EXPECT_EQ(a.children[1].attribute("y"), nullptr);
  // The line breaks and indentation between the child elements don't show up as text.
  EXPECT_EQ(a.text, "");
  // Built from four kinds of content: &amp; becomes &, the CDATA section is taken literally as
  // <raw>, the plain spaces stay, and &#x41; is character 65, the letter A.
  EXPECT_EQ(root->children[1].text, "b&d <raw> A");
}

TEST(Xml, RefusesDoctypesAndNeverExpandsEntities) {
  TempDir tmp;
  writeText(tmp.path / "secret.txt", "TOP SECRET");
  // Points at a file that really exists, so a parser that loaded external entities would have
  // something to include.
  const std::string external = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file://" +
                               (tmp.path / "secret.txt").string() + "\">]><r>&x;</r>";
  // Nested entities multiply: lol2 holds four copies of lol and lol3 four of lol2, so one
  // reference stands for 16. Longer chains grow exponentially, which is why the document is
  // refused before any expansion.
  const std::string laughs =
      "<!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;&lol;&lol;\">"
      "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;\">]><lolz>&lol3;</lolz>";
  const std::string dtd = "<!DOCTYPE r SYSTEM \"http://127.0.0.1:1/r.dtd\"><r/>";
  for (const auto& doc : {external, laughs, dtd}) {
    SCOPED_TRACE(doc);
    auto r = parseXml(doc);
    EXPECT_FALSE(r);
  }
  // Without a DOCTYPE an unknown reference is left as written.
  auto plain = parseXml("<r a=\"&x;\">&x;</r>");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->text, "&x;");
  EXPECT_EQ(*plain->attribute("a"), "&x;");

  std::string deep;
  // Each opened element is closed again, which leaves the nesting, one level beyond the limit, as
  // the document's only defect.
  for (int i = 0; i < kMaxXmlDepth + 1; ++i) deep += "<a>";
  for (int i = 0; i < kMaxXmlDepth + 1; ++i) deep += "</a>";
  EXPECT_FALSE(parseXml(deep));
  EXPECT_FALSE(parseXml("<r><unclosed></r>"));
  EXPECT_FALSE(parseXml(""));
  EXPECT_FALSE(readXmlFile((tmp.path / "missing.xml").string()));
}

TEST(Json, ParseErrorsAsValuesWithoutTheText) {
  auto ok = parseJson(R"({"a": [1, 2]})");
  ASSERT_TRUE(ok);
  EXPECT_EQ((*ok)["a"][1], 2);
  auto ordered = parseOrderedJson(R"({"z": 1, "a": 2})");
  ASSERT_TRUE(ordered);
  // The ordered variant keeps "z" first as written; nlohmann's default object type sorts its keys
  // and would start with "a".
  EXPECT_EQ(ordered->begin().key(), "z");
  auto bad = parseJson(R"({"awsddbSecret": "hunter2" oops})");
  ASSERT_FALSE(bad);
  // The message must not quote the input, since configuration text can hold secrets and errors
  // tend to end up in logs.
  EXPECT_EQ(bad.error().find("hunter2"), std::string::npos) << bad.error();
  EXPECT_FALSE(parseJson("{} // comment"));
}

// Wraps inner in the given number of arrays: nested(2) gives [[1]].
std::string nested(int levels, const std::string& inner = "1") {
  return std::string(levels, '[') + inner + std::string(levels, ']');
}

TEST(Json, DepthIsCappedSoNoDocumentCanOverflowTheStack) {
  struct Case {
    std::string what, text;
    bool ok;
  };
  // Objects and arrays share one depth count. In the mixed case the outer object, 62 arrays and
  // the inner object make exactly 64; one more array makes 65 and is refused. In the string case
  // an escaped quote follows the brackets, so a depth scan must honour escapes to know where the
  // string ends.
  const std::vector<Case> cases = {
      {"64 arrays", nested(kMaxJsonDepth), true},
      {"65 arrays", nested(kMaxJsonDepth + 1), false},
      {"objects and arrays mixed", "{\"a\":" + nested(kMaxJsonDepth - 2, "{\"b\":1}") + "}", true},
      {"one level too many, mixed", "{\"a\":" + nested(kMaxJsonDepth - 1, "{\"b\":1}") + "}",
       false},
      {"brackets inside strings do not count", "[\"" + std::string(5000, '[') + "\\\"\"]", true},
      {"a deep document of 400 KB", nested(200000), false},
      {"only opening brackets", std::string(100000, '{'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto doc = parseJson(c.text);
    EXPECT_EQ(bool(doc), c.ok) << (doc ? "" : doc.error());
    // The ordered parser has to apply the same cap.
    EXPECT_EQ(bool(parseOrderedJson(c.text)), c.ok);
    if (doc) {
      nlohmann::json copy = *doc;  // copying and writing recurse once per level
      EXPECT_FALSE(copy.dump().empty());
    } else if (c.ok == false && c.what != "only opening brackets") {
      // The run of opening braces is left out of this check because it is also a syntax error from
      // its second character on, so its message isn't pinned to the depth limit.
      EXPECT_NE(doc.error().find("nested deeper than 64"), std::string::npos) << doc.error();
    }
  }
}

TEST(Json, ANulByteDoesNotEndTheText) {
  using namespace std::string_literals;
  // The s suffix keeps the bytes after \0, which a plain literal converted to std::string would
  // lose. The NUL sits after a complete value with more text behind it, at the very end, and
  // inside a string; each position is refused.
  for (const std::string& text : {"{\"a\":1}\0{\"b\""s, "{\"a\":1}\0"s, "[\"x\0y\"]"s}) {
    SCOPED_TRACE(text.size());
    auto doc = parseJson(text);
    ASSERT_FALSE(doc);
    EXPECT_NE(doc.error().find("NUL"), std::string::npos) << doc.error();
  }
}

TEST(Files, AFifoOrFolderIsRefusedWithoutBlocking) {
  TempDir tmp;
  const fs::path fifo = tmp.path / "record.cfg";
  // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here, so
  // a regression would show up as a hang rather than a failed check.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto r = readWholeFile(fifo.string());  // would wait for a writer for ever
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("not a regular file"), std::string::npos) << r.error();
  fs::create_directory(tmp.path / "folder.cfg");
  EXPECT_FALSE(readWholeFile((tmp.path / "folder.cfg").string()));
  // The JSON reader must refuse it in the same way, without waiting.
  EXPECT_FALSE(readJsonFile(fifo.string()));
}

TEST(Files, MoveAsideKeepsEveryEarlierCopy) {
  TempDir tmp;
  const fs::path rec = tmp.path / "appglobal.cfg";
  std::vector<std::string> names;
  // Each pass recreates the original name and moves it away again. The first copy takes the bare
  // suffix, and later ones count up from -2 because the earlier names are occupied.
  for (int i = 0; i < 4; ++i) {
    writeText(rec, "copy " + std::to_string(i));
    auto moved = moveAside(rec.string(), ".bad");
    ASSERT_TRUE(moved) << moved.error();
    names.push_back(fs::path(*moved).filename().string());
    EXPECT_FALSE(fs::exists(rec));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"appglobal.cfg.bad", "appglobal.cfg.bad-2",
                                             "appglobal.cfg.bad-3", "appglobal.cfg.bad-4"}));
  // Pairs each name with the text of its own pass, which proves that no move overwrote an earlier
  // copy.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(readText(tmp.path / names[std::size_t(i)]), "copy " + std::to_string(i));
  EXPECT_FALSE(moveAside((tmp.path / "missing.cfg").string(), ".bad"));
}

TEST(Files, StaleTemporariesOfOurOwnNamesAreRemoved) {
  TempDir tmp;
  const fs::path docs = tmp.path / "documents";
  fs::create_directories(docs);
  // What an interrupted write leaves: the hidden temporary beside its final name.
  auto left = AtomicFile::create((docs / "appglobal.cfg").string());
  ASSERT_TRUE(left);
  ASSERT_TRUE(left->append("half"));
  const std::string leftPath = left->temporaryPath();
  auto nested = AtomicFile::create((docs / "sub" / "take.wav").string());
  // AtomicFile::create doesn't make missing parent folders, unlike the writeText helper above.
  EXPECT_FALSE(nested);  // no folder yet
  fs::create_directories(docs / "sub");
  nested = AtomicFile::create((docs / "sub" / "take.wav").string());
  ASSERT_TRUE(nested);
  const std::string nestedPath = nested->temporaryPath();
  // Files that only look alike are not ours.
  for (const char* keep : {".notes.tmp", "notes.tmp-abcdef", ".x.tmp-abc", "appglobal.cfg"})
    writeText(docs / keep, "keep");
  fs::create_directories(tmp.path / "elsewhere");
  writeText(tmp.path / "elsewhere" / ".a.tmp-ABCdef", "outside");
  fs::create_directory_symlink(tmp.path / "elsewhere", docs / "sub" / "link");

  // Simulates the kill: the objects never get to delete their files.
  const std::string saved1 = leftPath + ".copy", saved2 = nestedPath + ".copy";
  // The copies have to be made before discard, which deletes the temporaries. Renaming them back
  // afterwards leaves files with the genuine names that no live object will clean up.
  fs::copy_file(leftPath, saved1);
  fs::copy_file(nestedPath, saved2);
  left->discard();
  nested->discard();
  fs::rename(saved1, leftPath);
  fs::rename(saved2, nestedPath);

  // One stale file lies directly in docs and one in its subfolder, so a count of 2 shows that the
  // sweep descends into folders.
  EXPECT_EQ(removeStaleTemporaries(docs.string()), 2);
  EXPECT_FALSE(fs::exists(leftPath));
  EXPECT_FALSE(fs::exists(nestedPath));
  // Each of these misses the pattern in one way: no dash and suffix, no leading dot, only three
  // characters after the dash, or simply the final name.
  for (const char* keep : {".notes.tmp", "notes.tmp-abcdef", ".x.tmp-abc", "appglobal.cfg"})
    EXPECT_TRUE(fs::exists(docs / keep)) << keep;
  EXPECT_TRUE(fs::exists(tmp.path / "elsewhere" / ".a.tmp-ABCdef"));  // not through a link
  // A missing folder means nothing to remove, not an error.
  EXPECT_EQ(removeStaleTemporaries((tmp.path / "missing").string()), 0);
}

}  // namespace
}  // namespace engine
