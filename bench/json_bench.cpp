// Throughput of the JSON printer path and of the encoder on a ~100 MB answer
// of transaction records. Run a Release build:
//   build/bench/json_bench --benchmark_min_time=2
#include <benchmark/benchmark.h>

#include <string>

#include "json/encode.h"
#include "json/reindent.h"
#include "transactions_body.h"

namespace {

const std::string& CompactBody() {
  static const std::string body = bench::MakeTransactionsBody(100'000'000);
  return body;
}

const std::string& IndentedBody() {
  static const std::string body = json::Indent(CompactBody());
  return body;
}

void Discard(std::string_view chunk) {
  benchmark::DoNotOptimize(chunk.data());
}

// What PrintRawJSON does with a valid body, minus the write to standard output.
void ValidateAndReindent(benchmark::State& state, const std::string& body) {
  for (auto _ : state) {
    if (!json::Valid(body)) state.SkipWithError("body is not valid");
    json::Reindent(body, Discard);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}

void BM_PrintRawPathCompactInput(benchmark::State& state) {
  ValidateAndReindent(state, CompactBody());
}
void BM_PrintRawPathIndentedInput(benchmark::State& state) {
  ValidateAndReindent(state, IndentedBody());
}

void BM_Valid(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(json::Valid(CompactBody()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * CompactBody().size()));
}

void BM_Reindent(benchmark::State& state) {
  for (auto _ : state)
    json::Reindent(CompactBody(), Discard);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * CompactBody().size()));
}

// The encoder on the whole body as one text: quotes, backslashes, HTML
// characters and non-ASCII text all take their slow paths somewhere.
void BM_AppendString(benchmark::State& state) {
  std::string out;
  for (auto _ : state) {
    out.clear();
    json::AppendString(out, CompactBody());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * CompactBody().size()));
}

BENCHMARK(BM_PrintRawPathCompactInput)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintRawPathIndentedInput)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Valid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reindent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendString)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
