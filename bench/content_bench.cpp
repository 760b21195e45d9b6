// Content: instantiating a 20-object template with field values and path references, and reading a set of files.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/content/asset_database.h"
#include "engine/content/type_registry.h"
#include "engine/core/world.h"

namespace {

// Holds one field of each kind the template fills: a number, a vector, a colour and a reference to
// another part. The keys in the template's JSON must match the names registered for these fields
// at the end of the file.
class BenchPart : public engine::Component {
 public:
  float weight = 0;
  engine::Vector3 offset{0};
  engine::Color tint;
  engine::Ref<BenchPart> neighbour;
};

// A root with 19 descendants in four chains; every part points at its parent part by path.
std::string TwentyObjectTemplate() {
  std::string children;
  for (int chain = 0; chain < 4; ++chain) {
    std::string node;
    const int length = chain < 3 ? 5 : 4;  // 5 + 5 + 5 + 4 = 19 below the root
    // Runs from the deepest object up, because each pass wraps the JSON built so far as the
    // children of its own object.
    for (int depth = length - 1; depth >= 0; --depth) {
      std::string path = "#";
      // Spells the parent's path from the root: chain 0 at depth 2 gives "#C0_0/C0_1". At depth 0
      // nothing is added, and the reference becomes "#:BenchPart", the root's own part.
      for (int d = 0; d < depth; ++d) path += (d ? "/" : "") + std::string("C") + std::to_string(chain) + "_" + std::to_string(d);
      std::string name = "C" + std::to_string(chain) + "_" + std::to_string(depth);
      node = R"({"name": ")" + name + R"(", "position": [1, 2, 3], "rotation": [0, 30, 0], "components": [
                 {"type": "BenchPart", "weight": 2.5, "offset": [0, 1, 0], "tint": "#FF8800",
                  "neighbour": ")" + (depth ? path + ":BenchPart" : std::string("#:BenchPart")) + R"("}])" +
             (node.empty() ? "" : R"(, "children": [)" + node + "]") + "}";
    }
    children += (chain ? "," : "") + node;
  }
  return R"({"format": 1, "id": "bench/twenty", "type": "Template", "root": {"name": "Root",
            "components": [{"type": "BenchPart", "weight": 1}], "children": [)" + children + "]}}";
}

std::shared_ptr<engine::AssetDatabase> LoadBenchContent() {
  engine::ContentErrorList errors;
  auto db = engine::AssetDatabase::LoadFiles({{"twenty.json", TwentyObjectTemplate()}}, errors);
  // Errors are only printed and the database is returned either way, so the caller has to check
  // the template itself.
  if (!errors.empty()) std::fprintf(stderr, "bench content errors:\n%s", errors.ToString().c_str());
  return db;
}

void BM_InstantiateTwentyObjectTemplate(benchmark::State& state) {
  auto db = LoadBenchContent();
  auto t = db->FindTemplate("bench/twenty");
  if (!t || !t->loaded()) return state.SkipWithError("the bench template did not load");
  engine::World world;
  size_t objects = 0;
  for (auto _ : state) {
    engine::GameObject* root = t->Instantiate(world);
    // Counted while the instance is still alive. Destroying it in the same iteration keeps the
    // world from growing, and makes teardown part of the measured time.
    objects = world.objectCount();
    world.DestroyImmediate(root);
  }
  state.counters["objects"] = static_cast<double>(objects);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InstantiateTwentyObjectTemplate);

void BM_LoadTwentyObjectTemplate(benchmark::State& state) {
  // Built once before the loop, so the timing covers reading the text and not composing it.
  std::string text = TwentyObjectTemplate();
  for (auto _ : state) {
    engine::ContentErrorList errors;
    auto db = engine::AssetDatabase::LoadFiles({{"twenty.json", text}}, errors);
    benchmark::DoNotOptimize(db);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadTwentyObjectTemplate);

}  // namespace

ENGINE_REGISTER_COMPONENT(BenchPart, "BenchPart", [](engine::TypeBuilder<BenchPart>& t) {
  t.Field("weight", &BenchPart::weight)
      .Field("offset", &BenchPart::offset)
      .Field("tint", &BenchPart::tint)
      .Field("neighbour", &BenchPart::neighbour);
});
