#pragma once
// The module's file functions over a bucket: each answers once through `done` with the
// status tag on the status its operation expects ("QK_S3_Status:Success;" and, when the
// answer had an ETag, "etag:<ETag without its quotes>;"), else with the failure's text or
// the status code as text.
//
//   uploadFile(bucket, "notes/", "a.txt", folders, BaseDir::Documents, "a.txt", done);

#include <functional>
#include <optional>
#include <string>

#include "aws/bucket.h"
#include "engine/storage/folders.h"

namespace aws {

inline constexpr const char* QK_SuccessTag = "QK_S3_Status:Success;";
inline constexpr const char* kFileNotPresent = "ERROR - File is not present";

using TextDone = std::function<void(const std::string&)>;

// The tag when the answer has `expected` as its status; otherwise the error text or the code.
std::string statusTagOf(const S3Answer& answer, long expected);

// The key: `prefix` (which ends in "/" for a folder) put in front of `name`.
std::string keyOf(const std::optional<std::string>& prefix, const std::string& name);

void uploadFile(Bucket& bucket, const std::optional<std::string>& prefix, const std::string& name,
                const engine::Folders& folders, engine::BaseDir base, const std::string& fileName,
                TextDone done);
// Nothing comes back (nullopt) when the exchange failed.
void downloadFile(Bucket& bucket, const std::optional<std::string>& prefix, const std::string& name,
                  const engine::Folders& folders, engine::BaseDir base, const std::string& fileName,
                  std::function<void(std::optional<std::string>)> done);
void deleteFile(Bucket& bucket, const std::string& key, TextDone done);
void createDirectory(Bucket& bucket, const std::string& key, TextDone done);
void deleteDirectory(Bucket& bucket, const std::string& key, TextDone done);
// The parsed listing of that folder ("/" delimiter, at most 100 keys) on status 200.
void listDirectory(Bucket& bucket, const std::string& prefix,
                   std::function<void(std::optional<Json>)> done);
void getETagValue(Bucket& bucket, const std::string& prefix, const std::string& name,
                  TextDone done);

}  // namespace aws
