// Bucket listings as plain records.

#include "aws/listing.h"

#include <gtest/gtest.h>

namespace aws {
namespace {

using nlohmann::json;

TEST(Listing, SingleEntriesAreStillListsAndEmptyElementsAreFalse) {
  const auto record = parseListing(R"(<?xml version="1.0" encoding="UTF-8"?>
<ListBucketResult xmlns="http://s3.amazonaws.com/doc/2006-03-01/">
  <Name>fennick-local</Name><Prefix>a/</Prefix><Marker></Marker><MaxKeys>100</MaxKeys>
  <Delimiter>/</Delimiter><IsTruncated>false</IsTruncated>
  <Contents><Key>a/x.txt</Key><Size>3</Size><ETag>"abc"</ETag></Contents>
  <CommonPrefixes><Prefix>a/sub/</Prefix></CommonPrefixes>
</ListBucketResult>)");
  ASSERT_TRUE(record);
  EXPECT_EQ((*record)["xmlns"], "http://s3.amazonaws.com/doc/2006-03-01/");
  EXPECT_EQ((*record)["Name"], "fennick-local");
  EXPECT_EQ((*record)["Marker"], false);
  EXPECT_EQ((*record)["MaxKeys"], "100");
  EXPECT_EQ((*record)["IsTruncated"], "false");
  EXPECT_EQ((*record)["Contents"],
            json::parse(R"([{"Key":"a/x.txt","Size":"3","ETag":"\"abc\""}])"));
  EXPECT_EQ((*record)["CommonPrefixes"], json::parse(R"([{"Prefix":"a/sub/"}])"));
}

TEST(Listing, RepeatedNamesCollectInDocumentOrder) {
  const auto record = parseListing(
      "<ListBucketResult><Contents><Key>1</Key></Contents><Name>n</Name>"
      "<Contents><Key>2</Key></Contents><Contents><Key>3</Key></Contents></ListBucketResult>");
  ASSERT_TRUE(record);
  EXPECT_EQ((*record)["Contents"], json::parse(R"([{"Key":"1"},{"Key":"2"},{"Key":"3"}])"));
  EXPECT_FALSE(record->contains("CommonPrefixes"));
  // Attributes and text beside children.
  const auto mixed = parseListing(R"(<E a="1">text<C>c</C></E>)");
  ASSERT_TRUE(mixed);
  EXPECT_EQ(*mixed, json::parse(R"({"a":"1","value":"text","C":"c"})"));
}

TEST(Listing, NoElementNoRecord) {
  EXPECT_FALSE(parseListing(""));
  EXPECT_FALSE(parseListing("not xml at all"));
  EXPECT_FALSE(parseListing("<!DOCTYPE x [<!ENTITY e 'boom'>]><x>&e;</x>"));
}

}  // namespace
}  // namespace aws
