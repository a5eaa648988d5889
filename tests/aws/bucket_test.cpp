// The bucket and its file functions against s3rver (which checks the signatures), and
// against a scripted stub for what s3rver never does.

#include "aws/bucket.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "aws/file_functions.h"
#include "engine/crypto/digest.h"
#include "tests/support/http_stub.h"
#include "tests/support/local_stack.h"
#include "tests/support/net_rig.h"

namespace aws {
namespace {

namespace fs = std::filesystem;
using testing_support::HttpStub;
using testing_support::LocalStack;
using testing_support::NetRig;
using testing_support::StubReply;
using testing_support::StubRequest;

struct TempFolders {
  std::string dir;
  std::optional<engine::Folders> folders;
  TempFolders() {
    std::string pattern = (fs::temp_directory_path() / "aws-test-XXXXXX").string();
    dir = ::mkdtemp(pattern.data()) ? pattern : "";
    folders.emplace(std::move(*engine::Folders::open({.resourceDir = dir, .dataDir = dir})));
  }
  ~TempFolders() { fs::remove_all(dir); }
  std::string docs(const std::string& name) {
    return folders->path(engine::BaseDir::Documents) + "/" + name;
  }
};

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct BucketStack : ::testing::Test {
  static inline LocalStack* stack = nullptr;
  static void SetUpTestSuite() { stack = new LocalStack(); }
  static void TearDownTestSuite() {
    delete stack;
    stack = nullptr;
  }

  NetRig rig;
  TempFolders tmp;
  std::unique_ptr<Bucket> bucket;

  void SetUp() override {
    ASSERT_TRUE(stack->ok()) << stack->error();
    bucket = make(stack->setting("AWS_Secret_Key"));
  }
  std::unique_ptr<Bucket> make(const std::string& secret) {
    return std::make_unique<Bucket>(
        rig.http, BucketSettings{.endpoint = stack->setting("objectStorageEndpoint"),
                                 .bucketName = stack->setting("objectStorageBucket"),
                                 .accessKeyId = stack->setting("AWS_Access_Key_ID"),
                                 .secretKey = secret,
                                 .isDebug = false});
  }
  template <class Start>
  S3Answer call(Start start) {
    std::optional<S3Answer> got;
    start([&](const S3Answer& a) { got = a; });
    EXPECT_TRUE(rig.drive([&] { return got.has_value(); }));
    return got.value_or(S3Answer{});
  }
  template <class T, class Start>
  T answer(Start start) {
    std::optional<T> got;
    start([&](T v) { got = std::move(v); });
    EXPECT_TRUE(rig.drive([&] { return got.has_value(); }));
    return got.value_or(T{});
  }
  long code(const S3Answer& a) { return a.response ? a.response->code : -1; }
};

TEST_F(BucketStack, PutListGetHeadDelete) {
  const std::string key = "round trip/a b+c.txt";
  const std::string body = std::string("hello\0world", 11);
  S3Answer a = call([&](auto cb) { bucket->put(key, body, {}, cb); });
  ASSERT_EQ(code(a), 200) << (a.response ? a.response->body : a.errorMessage);

  a = call([&](auto cb) { bucket->list({.prefix = "round trip/"}, cb); });
  ASSERT_EQ(code(a), 200);
  ASSERT_TRUE(a.bucket);
  ASSERT_TRUE((*a.bucket)["Contents"].is_array());
  ASSERT_EQ((*a.bucket)["Contents"].size(), 1u);
  EXPECT_EQ((*a.bucket)["Contents"][0]["Key"], key);
  EXPECT_EQ((*a.bucket)["Contents"][0]["Size"], "11");

  a = call([&](auto cb) { bucket->get(key, {}, cb); });
  EXPECT_EQ(code(a), 200);
  EXPECT_EQ(a.response->body, body);

  a = call([&](auto cb) { bucket->head(key, {}, cb); });
  EXPECT_EQ(code(a), 200);
  EXPECT_EQ(a.response->header("etag"), "\"" + engine::toHex(engine::md5(body)) + "\"");

  a = call([&](auto cb) { bucket->remove(key, cb); });
  EXPECT_EQ(code(a), 204);
  a = call([&](auto cb) { bucket->get(key, {}, cb); });
  EXPECT_EQ(code(a), 404);
}

TEST_F(BucketStack, OddCharactersReachTheKeyUnchanged) {
  for (const std::string key : {"d/%41?#.txt", "e/\xC3\xBC & =+;.txt", "f/.hidden"}) {
    SCOPED_TRACE(key);
    S3Answer a = call([&](auto cb) { bucket->put(key, "x", {}, cb); });
    ASSERT_EQ(code(a), 200) << (a.response ? a.response->body : a.errorMessage);
    a = call([&](auto cb) { bucket->list({.prefix = key}, cb); });
    ASSERT_TRUE(a.bucket && (*a.bucket)["Contents"].is_array());
    EXPECT_EQ((*a.bucket)["Contents"][0]["Key"], key);
    call([&](auto cb) { bucket->remove(key, cb); });
  }
}

TEST_F(BucketStack, AWrongSecretIsRefused) {
  auto wrong = make("not-the-secret");
  S3Answer a = call([&](auto cb) { wrong->put("refused.txt", "x", {}, cb); });
  EXPECT_EQ(code(a), 403);
  EXPECT_NE(a.response->body.find("SignatureDoesNotMatch"), std::string::npos);
}

TEST_F(BucketStack, FileFunctionsAnswerWithStatusTags) {
  ASSERT_TRUE(tmp.folders->write("up.txt", engine::BaseDir::Documents, "upload me"));
  std::string tag = answer<std::string>([&](auto cb) {
    uploadFile(*bucket, "files/", "up.txt", *tmp.folders, engine::BaseDir::Documents, "up.txt", cb);
  });
  ASSERT_TRUE(tag.starts_with("QK_S3_Status:Success;etag:")) << tag;
  EXPECT_TRUE(tag.ends_with(";"));
  EXPECT_EQ(tag.find('"'), std::string::npos);
  EXPECT_EQ(readFile(tmp.docs("up.txt")), "upload me");  // the local file is untouched

  EXPECT_EQ(answer<std::string>([&](auto cb) { getETagValue(*bucket, "files/", "up.txt", cb); }),
            tag);

  auto got = answer<std::optional<std::string>>([&](auto cb) {
    downloadFile(*bucket, "files/", "up.txt", *tmp.folders, engine::BaseDir::Documents, "down.txt",
                 cb);
  });
  EXPECT_EQ(got, tag);
  EXPECT_EQ(readFile(tmp.docs("down.txt")), "upload me");

  // A missing object: the code as text, and the file already there is untouched.
  got = answer<std::optional<std::string>>([&](auto cb) {
    downloadFile(*bucket, "files/", "none.txt", *tmp.folders, engine::BaseDir::Documents,
                 "down.txt", cb);
  });
  EXPECT_EQ(got, "404");
  EXPECT_EQ(readFile(tmp.docs("down.txt")), "upload me");
  int files = 0;
  for ([[maybe_unused]] const auto& e :
       fs::directory_iterator(tmp.folders->path(engine::BaseDir::Documents)))
    ++files;
  EXPECT_EQ(files, 2);  // no temporary file left behind

  tag = answer<std::string>([&](auto cb) { createDirectory(*bucket, "files/sub/", cb); });
  EXPECT_TRUE(tag.starts_with("QK_S3_Status:Success;")) << tag;
  auto listing =
      answer<std::optional<Json>>([&](auto cb) { listDirectory(*bucket, "files/", cb); });
  ASSERT_TRUE(listing);
  EXPECT_EQ((*listing)["Contents"].size(), 1u);
  EXPECT_EQ((*listing)["CommonPrefixes"], Json::parse(R"([{"Prefix":"files/sub/"}])"));

  EXPECT_EQ(answer<std::string>([&](auto cb) { deleteFile(*bucket, "files/up.txt", cb); }),
            "QK_S3_Status:Success;");
  EXPECT_EQ(answer<std::string>([&](auto cb) { deleteDirectory(*bucket, "files/sub/", cb); }),
            "QK_S3_Status:Success;");
}

TEST_F(BucketStack, AMissingLocalFileSendsNothing) {
  HttpStub watch;
  Bucket b(rig.http, {.endpoint = watch.origin(), .bucketName = "b", .isDebug = false});
  EXPECT_EQ(answer<std::string>([&](auto cb) {
              uploadFile(b, std::nullopt, "x", *tmp.folders, engine::BaseDir::Documents,
                         "missing.txt", cb);
            }),
            "ERROR - File is not present");
  S3Answer a = call([&](auto cb) { b.put_file("x", tmp.docs("missing.txt"), {}, cb); });
  EXPECT_TRUE(a.isError);
  EXPECT_EQ(watch.requestCount(), 0u);
}

// What s3rver never answers.
TEST(BucketStub, StatusesFailuresAndTheHiddenAuthorization) {
  NetRig rig;
  int status = 200;
  HttpStub stub([&status](const StubRequest&) { return StubReply{status, {}, ""}; });
  Bucket bucket(rig.http, {.endpoint = stub.origin(),
                           .bucketName = "b",
                           .accessKeyId = "KEYID",
                           .secretKey = "SECRETKEY",
                           .isDebug = true});
  auto text = [&](auto start) {
    std::optional<std::string> got;
    start([&](const std::string& t) { got = t; });
    EXPECT_TRUE(rig.drive([&] { return got.has_value(); }));
    return got.value_or("");
  };
  // deleteFile wants 204: a 200 is only its code.
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(text([&](auto cb) { deleteFile(bucket, "k", cb); }), "200");
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("s3: DELETE " + stub.origin() + "/b/k"), std::string::npos) << log;
  EXPECT_NE(log.find("Authorization: (hidden)"), std::string::npos);
  const std::string sent = stub.requests().at(0).header("Authorization");
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(log.find(sent.substr(4)), std::string::npos);  // the signature never shows
  EXPECT_FALSE(stub.requests().at(0).header("Date").empty());
  EXPECT_EQ(stub.requests().at(0).header("Content-Length"), "0");

  status = 500;
  EXPECT_EQ(text([&](auto cb) { createDirectory(bucket, "d/", cb); }), "500");

  // Dot pieces of a key are names: the path goes out unfolded.
  status = 204;
  EXPECT_EQ(text([&](auto cb) { deleteFile(bucket, "a/../b c.txt", cb); }),
            "QK_S3_Status:Success;");
  EXPECT_EQ(stub.requests().back().target, "/b/a/../b%20c.txt");

  // A stopped service: the failure's text, one diagnostic line, no hang.
  HttpStub closed;
  const std::string origin = closed.origin();
  closed.stop();
  Bucket gone(rig.http, {.endpoint = origin, .bucketName = "b", .isDebug = false});
  ::testing::internal::CaptureStderr();
  std::optional<S3Answer> got;
  gone.get("k", {}, [&](const S3Answer& a) { got = a; });
  ASSERT_TRUE(rig.drive([&] { return got.has_value(); }));
  const std::string failLog = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(got->isError);
  EXPECT_FALSE(got->errorMessage.empty());
  EXPECT_NE(failLog.find("FAIL - bucket request failed, reason: "), std::string::npos);
  EXPECT_EQ(text([&](auto cb) { deleteFile(gone, "k", cb); }), got->errorMessage);
}

TEST(BucketStub, CancelledExchangesNeverCallBack) {
  NetRig rig;
  HttpStub slow([](const StubRequest&) { return StubReply{200, {}, "", 300}; });
  int calls = 0;
  {
    Bucket bucket(rig.http, {.endpoint = slow.origin(), .bucketName = "b", .isDebug = false});
    bucket.get("a", {}, [&](const S3Answer&) { ++calls; });
    EXPECT_NE(bucket.networkreqId(), 0u);
    bucket.cancelAsync();
    EXPECT_EQ(bucket.networkreqId(), 0u);
    bucket.get("b", {}, [&](const S3Answer&) { ++calls; });
  }  // the bucket goes with one exchange running
  rig.idleRealMs(500);
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace aws
