// Reading a long input script, 50,000 pointer moves, in its two forms. The JSON form builds a tree first, so it
// costs a few times the text form, but grows with the script's length like it: a parse that walked each closed
// object's whole array made it grow with the square of the length (seconds for this script).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/input/input_script.h"

namespace {

constexpr int MOVES = 50000;

std::string TextScript() {
  std::string text;
  for (int i = 0; i < MOVES; ++i) text += std::to_string(i / 10) + " move " + std::to_string(100 + i % 50) + " 200\n";
  return text;
}

std::string JsonScript() {
  std::string text = "{\"events\": [";
  for (int i = 0; i < MOVES; ++i)
    text += (i ? ", " : "") + std::string("{\"frame\": ") + std::to_string(i / 10) +
            ", \"event\": \"move\", \"x\": " + std::to_string(100 + i % 50) + ", \"y\": 200}";
  return text + "]}";
}

void BM_ParseMovesText(benchmark::State& state) {
  const std::string text = TextScript();
  for (auto _ : state) benchmark::DoNotOptimize(engine::ParseInputScript(text, "moves.txt"));
}
BENCHMARK(BM_ParseMovesText)->Unit(benchmark::kMillisecond);

void BM_ParseMovesJson(benchmark::State& state) {
  const std::string text = JsonScript();
  for (auto _ : state) benchmark::DoNotOptimize(engine::ParseInputScript(text, "moves.json"));
}
BENCHMARK(BM_ParseMovesJson)->Unit(benchmark::kMillisecond);

}  // namespace
