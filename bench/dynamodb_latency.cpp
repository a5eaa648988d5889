// Request latency of the table-service client against the local dynalite: the time from
// request() to its callback, with the HTTP pump driven as fast as sockets allow (in the app
// the pump runs once a frame, which can add up to one frame). Prints median and 99th
// percentile per operation.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "dynamodb/client.h"
#include "engine/core/clock.h"
#include "engine/core/frame_loop.h"
#include "engine/core/timers.h"
#include "engine/net/http.h"
#include "tests/support/local_stack.h"

namespace {

using Clock = std::chrono::steady_clock;
using dynamodb::Json;

// Members are built in this order and destroyed in reverse, so the clock and the loop outlive the
// timers and the HTTP client that were given them.
struct Rig {
  engine::RealClock clock;
  engine::Timers timers{clock};
  engine::FrameLoop loop;
  engine::Http http{loop};
};

}  // namespace

int main(int argc, char** argv) {
  // Text that isn't a number counts as 0 and so becomes 10 requests.
  const int count = argc > 1 ? std::max(10, std::atoi(argv[1])) : 400;
  testing_support::LocalStack stack;
  if (!stack.ok()) {
    std::fprintf(stderr, "dynamodb_latency: %s\n", stack.error().c_str());
    return 1;
  }
  Rig rig;
  dynamodb::ClientSettings settings;
  settings.endpoint = stack.setting("tableServiceEndpoint");
  dynamodb::Client client(rig.http, rig.timers, settings);
  client.init({stack.setting("awsddbAccessKeyId"), stack.setting("awsddbSecret"),
               stack.setting("awsddbRegion")});

  // Starts one request and drives timers and sockets by hand until its callback has run. The
  // callback writes to these locals by reference, so the function mustn't return earlier. A failed
  // request gives -1, which no measured duration can be.
  auto timeOne = [&](const std::string& op, const Json& params) {
    bool done = false, failed = false;
    const auto start = Clock::now();
    client.request(op, params, [&](const dynamodb::ResponseEvent& e) {
      done = true;
      failed = e.error.has_value();
    });
    while (!done) {
      rig.timers.update();
      rig.http.pump();
      // Skipped once the answer is in, so no idle wait is added to the measured time.
      if (!done) rig.http.wait(1);
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return failed ? -1.0 : ms;
  };

  struct Op {
    const char* name;
    std::function<Json(int)> params;
  };
  // The order matters: PutItem stores the names that GetItem and Query then look up, as i runs
  // over the same range for each.
  const Op ops[] = {
      {"PutItem",
       [](int i) {
         return Json{{"TableName", "Users"},
                     {"Item",
                      {{"username", dynamodb::S("+91bench" + std::to_string(i))},
                       {"otp", dynamodb::N(std::int64_t{1000 + i})}}}};
       }},
      {"GetItem",
       [](int i) {
         return Json{{"TableName", "Users"},
                     {"Key", {{"username", dynamodb::S("+91bench" + std::to_string(i))}}}};
       }},
      {"Query",
       [](int i) {
         return Json{{"TableName", "Users"},
                     {"KeyConditionExpression", "username = :var1 "},
                     {"ExpressionAttributeValues",
                      {{":var1", dynamodb::S("+91bench" + std::to_string(i))}}}};
       }},
  };

  std::printf("table-service request latency against dynalite, %d requests each\n", count);
  std::printf("%-8s %10s %10s %10s\n", "op", "median ms", "p99 ms", "max ms");
  for (const Op& op : ops) {
    for (int i = 0; i < 20; ++i) timeOne(op.name, op.params(i));  // warm connections and JIT
    std::vector<double> samples;
    int failures = 0;
    // Failed requests are counted but kept out of the samples, so a quick refusal can't lower the
    // median.
    for (int i = 0; i < count; ++i) {
      const double ms = timeOne(op.name, op.params(i));
      if (ms < 0)
        ++failures;
      else
        samples.push_back(ms);
    }
    // The maximum below is dereferenced, so it needs at least one sample.
    if (samples.empty()) {
      std::printf("%-8s all %d failed\n", op.name, failures);
      continue;
    }
    // With 400 samples, 0.99 picks index 395, the fifth largest.
    std::printf("%-8s %10.3f %10.3f %10.3f%s\n", op.name, bench::percentile(samples, 0.5),
                bench::percentile(samples, 0.99), *std::max_element(samples.begin(), samples.end()),
                failures ? " (some failed)" : "");
  }
  return 0;
}
