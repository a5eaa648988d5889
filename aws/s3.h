#pragma once
// Object storage (module "aws.s3"): a bucket of the service over its REST interface,
// path-style on the regional host and signed with Signature Version 2, and the file
// functions that wrap its operations and answer with a status tag.
//
//   aws::Bucket bucket(app.http(), {.endpoint = ..., .bucketName = ...,
//                                   .accessKeyId = ..., .secretKey = ...});
//   aws::uploadFile(bucket, "backups/", "a.txt", folders, engine::BaseDir::Documents,
//                   "a.txt", [](const std::string& tag) { ... });
//
// Everything runs in the background on the app's HTTP client and answers through a
// callback on the app's thread; nothing blocks a frame.

#include "aws/bucket.h"
#include "aws/file_functions.h"
#include "aws/listing.h"
#include "aws/sigv2_signer.h"
