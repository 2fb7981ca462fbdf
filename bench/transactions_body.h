// Synthetic answers of the transactions service, for the JSON benchmarks:
// compact arrays of transaction records with ids, timestamps, decisions,
// nested device and location objects, numbers, escapes and non-ASCII text.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace bench {

// Builds a compact JSON answer of at least target_bytes bytes; the seed is fixed, so a given
// target yields the same text on every call and benchmark runs compare equal input.
inline std::string MakeTransactionsBody(std::size_t target_bytes) {
  static const char* const kDecisions[] = {"pass", "fail", "refer"};
  static const char* const kNames[] = {"Ana Lima", "José Müller",          "Zoë Brontë",
                                       "李雷",     "O'Brien \\\"Jack\\\"", "Łukasz Żółć"};
  static const char* const kCities[] = {"Zürich", "São Paulo", "Kraków", "東京", "Austin"};
  static const char* const kModels[] = {"Pixel 8", "iPhone 15 Pro", "SM-S918B", "Desktop"};
  std::uint64_t seed = 0x9E3779B97F4A7C15ull;
  // Each call advances the shift-and-xor state and returns it; every field of a record is then
  // derived from that one value by modulo or by shifts.
  auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  };
  std::string body = R"({"message":"ok","data":{"page":1,"page_size":)";
  body.reserve(target_bytes + 4096);
  std::string records;
  std::size_t count = 0;
  char line[2048];
  // page_size is written as 0; the record count is known only after the loop, and it goes into
  // total.
  body += "0,\"transactions\":[";
  // The size is checked before each record is appended, so the result can pass target_bytes by at
  // most one record.
  while (body.size() < target_bytes) {
    const std::uint64_t r = next();
    const int n = std::snprintf(
        line, sizeof line,
        R"(%s{"id":"txn_%016llx","session_id":"sess_%08llx","project_id":"proj_42",)"
        R"("created_at":"2024-%02d-%02dT%02d:%02d:%02d.%03dZ","decision":"%s","score":%.4f,)"
        R"("status_code":%d,"flagged":%s,"attempts":%d,"user":{"fullname":"%s",)"
        R"("email":"user%llu@example.com"},"device":{"model":"%s","os":"Android 14",)"
        R"("user_agent":"Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 \"KHTML\"",)"
        R"("ip":"10.%d.%d.%d"},"location":{"city":"%s","country":"%s","lat":%.5f,"lon":%.5f},)"
        R"("checks":[{"name":"liveness","result":"%s","confidence":%.3f},)"
        R"({"name":"document","result":"pass","notes":"glare on \u003cphoto\u003e\n"}],)"
        R"("metadata":null})",
        count == 0 ? "" : ",", static_cast<unsigned long long>(r),
        static_cast<unsigned long long>(r >> 32), static_cast<int>(r % 12) + 1,
        static_cast<int>(r % 28) + 1, static_cast<int>(r % 24), static_cast<int>(r % 60),
        static_cast<int>((r >> 8) % 60), static_cast<int>(r % 1000), kDecisions[r % 3],
        static_cast<double>(r % 10000) / 10000.0, r % 5 == 0 ? 422 : 200,
        r % 7 == 0 ? "true" : "false", static_cast<int>(r % 4), kNames[r % 6],
        static_cast<unsigned long long>(r % 100000), kModels[r % 4], static_cast<int>(r % 256),
        static_cast<int>((r >> 8) % 256), static_cast<int>((r >> 16) % 256), kCities[r % 5],
        r % 2 ? "CH" : "BR", static_cast<double>(r % 180000) / 1000.0 - 90.0,
        static_cast<double>(r % 360000) / 1000.0 - 180.0, kDecisions[(r >> 3) % 3],
        static_cast<double>(r % 1000) / 1000.0);
    body.append(line, static_cast<std::size_t>(n));
    ++count;
  }
  // total gets the number of records appended, and then the data object and the outer object are
  // closed.
  body += "],\"total\":" + std::to_string(count) + "}}";
  return body;
}

}  // namespace bench
