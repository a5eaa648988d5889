/*
 * Wraps the bucket's operations in functions that answer with one text or an optional value
 * instead of a whole S3Answer. Most pass their callback through tagged, which has statusTagOf
 * compare the status with the one expected, logs the outcome and hands over the text. downloadFile
 * and listDirectory build their own callbacks because they can answer with nothing. Failures found
 * before a request is sent reach the callback before the function returns.
 */
#include "aws/file_functions.h"

#include <utility>

#include "engine/core/log.h"

namespace aws {

// A success text begins with QK_SuccessTag; a failure is the error message or the bare status,
// such as "404". The etag arrives in quotes, which are cut off: "abc" in quotes adds etag:abc; to
// the tag. A value too short to hold both quotes adds nothing.
std::string statusTagOf(const S3Answer& a, long expected) {
  if (a.isError || !a.response) return a.errorMessage;
  if (a.response->code != expected) return std::to_string(a.response->code);
  std::string tag = QK_SuccessTag;
  const std::string etag = a.response->header("etag");
  if (etag.size() >= 2) tag += "etag:" + etag.substr(1, etag.size() - 2) + ";";
  return tag;
}

// No separator is inserted: "notes/" and "a.txt" give "notes/a.txt", but "notes" would give
// "notesa.txt".
std::string keyOf(const std::optional<std::string>& prefix, const std::string& name) {
  return prefix ? *prefix + name : name;
}

namespace {

// Runs an operation and answers with its tag, with one log line naming the function.
Bucket::Callback tagged(const char* function, long expected, TextDone done) {
  return [function, expected, done = std::move(done)](const S3Answer& a) {
    const std::string text = statusTagOf(a, expected);
    // Tests the start only, since an etag may follow the success tag.
    const bool ok = text.starts_with(QK_SuccessTag);
    engine::logLine(std::string(function) + (ok ? ": success" : ": failed, " + text));
    if (done) done(text);
  };
}

}  // namespace

void uploadFile(Bucket& bucket, const std::optional<std::string>& prefix, const std::string& name,
                const engine::Folders& folders, engine::BaseDir base, const std::string& fileName,
                TextDone done) {
  auto content = folders.read(fileName, base);
  if (!content) {
    engine::logLine("uploadFile: " + std::string(kFileNotPresent));
    if (done) done(kFileNotPresent);
    return;
  }
  bucket.put(keyOf(prefix, name), *content, {}, tagged("uploadFile", 200, std::move(done)));
}

// The callback gets nullopt when the path does not resolve or the transfer fails, but a text when
// the service answered: the success tag, or a status such as "404". Having a value is therefore
// not yet success.
void downloadFile(Bucket& bucket, const std::optional<std::string>& prefix, const std::string& name,
                  const engine::Folders& folders, engine::BaseDir base, const std::string& fileName,
                  std::function<void(std::optional<std::string>)> done) {
  auto path = folders.resolve(fileName, base);
  if (!path) {
    engine::logLine("downloadFile: " + path.error());
    if (done) done(std::nullopt);
    return;
  }
  bucket.get_file(keyOf(prefix, name), *path, {}, [done = std::move(done)](const S3Answer& a) {
    if (a.isError) {
      engine::logLine("downloadFile: failed, " + a.errorMessage);
      if (done) done(std::nullopt);
      return;
    }
    const std::string text = statusTagOf(a, 200);
    engine::logLine(std::string("downloadFile: ") +
                    (text.starts_with(QK_SuccessTag) ? "success" : "failed, " + text));
    if (done) done(text);
  });
}

// Deleting succeeds with 204 (no content), so any other status, even 200, is reported as failed.
void deleteFile(Bucket& bucket, const std::string& key, TextDone done) {
  bucket.remove(key, tagged("deleteFile", 204, std::move(done)));
}

void createDirectory(Bucket& bucket, const std::string& key, TextDone done) {
  bucket.put_dir(key, {}, tagged("createDirectory", 200, std::move(done)));
}

// Removes just the object stored under this key; objects whose keys merely begin with it stay.
void deleteDirectory(Bucket& bucket, const std::string& key, TextDone done) {
  bucket.remove(key, tagged("deleteDirectory", 204, std::move(done)));
}

void listDirectory(Bucket& bucket, const std::string& prefix,
                   std::function<void(std::optional<Json>)> done) {
  // A single request without paging, so at most 100 entries come back. The "/" delimiter groups
  // deeper keys by their next path segment instead of listing each one.
  bucket.list({.delimiter = "/", .prefix = prefix, .marker = std::nullopt, .maxKeys = 100},
              [done = std::move(done)](const S3Answer& a) {
                // The status is checked as well because an error body can also parse as a listing.
                const bool ok = !a.isError && a.response && a.response->code == 200 && a.bucket;
                engine::logLine(std::string("listDirectory: ") + (ok ? "success" : "failed"));
                if (done) done(ok ? a.bucket : std::nullopt);
              });
}

// A HEAD request brings the etag in the headers without transferring the object; the caller finds
// it inside the success text.
void getETagValue(Bucket& bucket, const std::string& prefix, const std::string& name,
                  TextDone done) {
  bucket.head(prefix + name, {}, tagged("getETagValue", 200, std::move(done)));
}

}  // namespace aws
