#include "engine/content/asset_database.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>

#include "engine/content/json_shape.h"
#include "engine/content/tree_reader.h"

namespace engine {

namespace {

constexpr int kMaxJsonDepth = 256;  // deeper documents are refused before anything walks them recursively

// Not derived from Json::exception, so ParseJson can tell the depth limit from a syntax error.
struct TooDeep : std::exception {};

bool ParseJson(const std::string& text, Json& out, std::string& error) {
  try {
    // The callback runs as the parser descends, so throwing from it stops the parse at the limit;
    // returning true keeps the value.
    out = Json::parse(text, [](int depth, Json::parse_event_t, Json&) {
      if (depth > kMaxJsonDepth) throw TooDeep();
      return true;
    });
    return true;
  } catch (const TooDeep&) {
    error = "not valid content: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
  } catch (const Json::exception& e) {
    std::string what = e.what();
    // The library's messages start with a bracketed tag such as [json.exception.parse_error.101].
    // Only the text after it is shown, or all of it when no tag is found.
    size_t close = what.find("] ");
    error = "not valid JSON: " + (close == std::string::npos ? what : what.substr(close + 2));
  }
  return false;
}

// "scenes/Demo.json" gives "Demo". The folder is lost, so scenes with the same file name in two
// folders collide in Declare.
std::string Stem(const std::string& path) {
  return std::filesystem::path(path).stem().string();
}

std::string TooLarge(uintmax_t bytes) {
  return "the file is " + std::to_string(bytes) + " bytes; a content file is at most " +
         std::to_string(AssetDatabase::kMaxFileBytes) + " bytes";
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

namespace {

// One file's first reading: its tree and shape, made before the file is declared.
struct Reading {
  Json tree;
  JsonShape shape;
};

// The readings are independent of each other, so they are made on a few threads; everything that follows
// (declaring ids, reading fields, the errors and their order) stays on the caller's thread in file order.
std::vector<Reading> ReadTexts(const std::vector<std::pair<std::string, std::string>>& files) {
  std::vector<Reading> readings(files.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < files.size(); i = next++) {
      const std::string& text = files[i].second;
      if (text.size() <= AssetDatabase::kMaxFileBytes)
        readings[i].shape = ReadJsonWithShape(text, AssetDatabase::kMaxArrayLength, kMaxJsonDepth + 1, readings[i].tree);
    }
  };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  work();
#else
  // About 2 KB of text a file: a few hundred files are worth a few threads, a handful none.
  constexpr size_t kFilesPerThread = 24;
  size_t helpers = std::min<size_t>({std::max(1u, std::thread::hardware_concurrency()) - 1, 7,
                                     files.size() / kFilesPerThread});
  std::vector<std::thread> threads;
  try {
    for (size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
  } catch (const std::system_error&) {
    // No thread to be had: the ones started and this one read everything.
  }
  work();
  for (std::thread& t : threads) t.join();
#endif
  return readings;
}

// Frees content trees on a thread of its own: they are not needed once read, and freeing a few hundred of
// them is about a tenth of a load. The next load, and the end of the process, wait for it.
class TreeDropper {
 public:
  ~TreeDropper() { Wait(); }
  void Drop(std::vector<Json> trees) {
    // Assigning to a std::thread that is still joinable ends the process, so the previous job is
    // joined first. The destructor waits for the same reason.
    Wait();
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    trees.clear();
#else
    try {
      // The trees move into the closure, so the new thread owns them and the caller has nothing
      // left to free.
      m_thread = std::thread([dropped = std::move(trees)]() mutable { dropped.clear(); });
    } catch (const std::system_error&) {
      // No thread to be had: the trees were freed with the job that could not start.
    }
#endif
  }

 private:
  void Wait() {
    if (m_thread.joinable()) m_thread.join();
  }
  std::thread m_thread;
};

// The one static dropper lives until the process exits. The lock keeps loads on different threads
// from joining and replacing its thread at the same time.
void DropBeside(std::vector<Json> trees) {
  static std::mutex mutex;
  static TreeDropper dropper;
  std::lock_guard lock(mutex);
  dropper.Drop(std::move(trees));
}

}  // namespace

struct AssetDatabase::Loader {
  enum class Kind { Definition, Template, Scene };
  struct File {
    std::string path;
    Json json;
    Kind kind = Kind::Definition;
    const TypeInfo* info = nullptr;
    std::shared_ptr<Definition> definition;
    std::shared_ptr<Template> tmpl;
    // Points into the database's scene map; a std::map keeps its elements in place as others are
    // added.
    SceneAsset* scene = nullptr;
    // Gathered while the tree is read and checked in a later pass of ReadAll.
    std::vector<ObjectRefCheck> refs;
  };

  AssetDatabase& db;
  ContentErrorList& errors;
  std::vector<File> files;
  // These two maps remember which file claimed an id or scene name, so that a duplicate's error
  // can name the other file.
  std::map<std::string, std::string, std::less<>> idFiles;
  std::map<std::string, std::string, std::less<>> sceneFiles;

  void Error(const std::string& file, std::string path, std::string message) {
    errors.Add(file, std::move(path), std::move(message));
  }

  // Reads the header of one file and makes the (still empty) asset it declares, so every id is known before
  // any field that refers to one is read.
  void Declare(const std::string& path, const std::string& text, Reading& reading) {
    ++db.m_fileCount;
    File f;
    f.path = path;
    if (text.size() > kMaxFileBytes) return Error(path, "", TooLarge(text.size()));
    // One reading checks the shape and builds the tree. A text it read to the end that is no deeper than the
    // limit is done; anything else is parsed again the careful way, for the same error as ever.
    JsonShape shape = std::move(reading.shape);
    f.json = std::move(reading.tree);
    if (!shape.readToEnd || shape.maxNesting > static_cast<size_t>(kMaxJsonDepth)) {
      std::string error;
      if (!ParseJson(text, f.json, error)) return Error(path, "", error);
      shape = CheckJsonShape(text, kMaxArrayLength, kMaxJsonDepth + 1);
    }
    for (JsonShapeProblem& problem : shape.problems) Error(path, std::move(problem.path), std::move(problem.message));
    if (!shape.problems.empty()) return;
    if (!f.json.is_object()) return Error(path, "", "expected a content object {\"format\", \"id\", \"type\", ...}");
    bool ok = true;
    auto format = f.json.find("format");
    if (format == f.json.end()) {
      Error(path, "", "missing \"format\" (this game reads format " + std::to_string(kFormatVersion) + ")");
      ok = false;
    } else if (!format->is_number_integer() || format->get<long long>() < 1) {
      Error(path, "/format", "expected a format number 1.." + std::to_string(kFormatVersion) + ", found " +
                                 JsonKindName(*format));
      ok = false;
    } else if (format->get<long long>() > kFormatVersion) {
      return Error(path, "/format", "format " + std::to_string(format->get<long long>()) +
                                        " is newer than this game reads (" + std::to_string(kFormatVersion) +
                                        "); the content needs a newer game");
    }
    auto id = f.json.find("id");
    std::string idText;
    if (id == f.json.end() || !id->is_string() || id->get_ref<const std::string&>().empty()) {
      Error(path, id == f.json.end() ? "" : "/id",
            "expected an id string such as \"folder/name\"" +
                (id == f.json.end() ? std::string() : ", found " + JsonKindName(*id)));
      ok = false;
    } else {
      idText = id->get<std::string>();
      if (idText.front() == '@' || idText.front() == '#') {
        Error(path, "/id", "an id is written without '@' or '#': \"" + idText + "\"");
        ok = false;
      } else if (auto [it, added] = idFiles.emplace(idText, path); !added) {
        Error(path, "/id", "duplicate id '" + idText + "' (also in " + it->second + ")");
        ok = false;
      }
    }
    auto type = f.json.find("type");
    if (type == f.json.end() || !type->is_string()) {
      Error(path, type == f.json.end() ? "" : "/type", "expected a type: a definition type, \"Template\" or \"Scene\"");
      return;
    }
    if (!ok) return;
    const std::string& typeName = type->get_ref<const std::string&>();
    if (typeName == "Template") {
      f.kind = Kind::Template;
      f.tmpl = std::make_shared<Template>(idText, path);
      db.m_templates.emplace(idText, f.tmpl);
      if (StartsWith(path, "resources/")) {
        std::string name = path.substr(10, path.size() - 10 - std::filesystem::path(path).extension().string().size());
        db.m_resources.emplace(name, f.tmpl);
      }
    } else if (typeName == "Scene") {
      f.kind = Kind::Scene;
      std::string name = Stem(path);
      if (auto [it, added] = sceneFiles.emplace(name, path); !added)
        return Error(path, "", "duplicate scene name '" + name + "' (also " + it->second + ")");
      SceneAsset& scene = db.m_scenes[name];
      scene.name = name;
      scene.id = idText;
      scene.file = path;
      f.scene = &scene;
    } else {
      f.info = TypeRegistry::Instance().Find(typeName);
      if (!f.info) return Error(path, "/type", "unknown type '" + typeName + "' (expected a definition type, "
                                               "\"Template\" or \"Scene\")");
      if (f.info->kind() != TypeKind::Definition)
        return Error(path, "/type", "'" + typeName + "' is not a definition type; a file holds a definition, a "
                                    "\"Template\" or a \"Scene\"");
      f.definition = f.info->CreateDefinition();
      if (!f.definition) return Error(path, "/type", "definition type '" + typeName + "' is abstract");
      f.definition->m_id = idText;
      f.definition->m_type = typeName;
      f.definition->m_file = path;
      db.m_definitions.emplace(idText, f.definition);
    }
    files.push_back(std::move(f));
  }

  void ReadDefinition(File& f) {
    ParseContext ctx(errors, f.path, &db);
    auto fields = f.info->ParseObject(f.json, ctx, "", {"format", "id", "type"});
    // Fills the same object that Declare stored, so pointers already handed out see the values.
    // When ParseObject yields nothing, no fields are applied.
    if (fields) fields->ApplyEarly(f.info->InstanceOf(f.definition.get()));
  }

  void ReadTemplate(File& f) {
    ParseContext ctx(errors, f.path, &db);
    ctx.objectRefs = &f.refs;
    for (const auto& [key, value] : f.json.items())
      if (key != "format" && key != "id" && key != "type" && key != "root")
        ctx.Error(JsonPathJoin("", key), "unknown key '" + key + "' of a template (keys: format, id, type, root)");
    auto root = f.json.find("root");
    if (root == f.json.end()) return ctx.Error("", "missing \"root\": the template's root object");
    size_t before = errors.size();
    TemplateNode tree;
    TreeReader::ReadNode(*root, tree, ctx, "/root");
    // The tree is handed over even after errors, along with whether reading it added any.
    f.tmpl->SetRoot(std::move(tree), errors.size() == before);
  }

  void ReadScene(File& f) {
    ParseContext ctx(errors, f.path, &db);
    ctx.objectRefs = &f.refs;
    for (const auto& [key, value] : f.json.items())
      if (key != "format" && key != "id" && key != "type" && key != "objects")
        ctx.Error(JsonPathJoin("", key), "unknown key '" + key + "' of a scene (keys: format, id, type, objects)");
    size_t before = errors.size();
    auto objects = f.json.find("objects");
    // A scene without "objects" is accepted as an empty one.
    if (objects == f.json.end()) {
      f.scene->loaded = errors.size() == before;
      return;
    }
    // Leaves `loaded` at its default of false.
    if (!objects->is_array()) return ctx.Error("/objects", "expected an array of objects, found " + JsonKindName(*objects));
    for (size_t i = 0; i < objects->size(); ++i) {
      TemplateNode node;
      // The loop goes on after a bad object, so one load reports the problems of all objects in
      // the scene.
      TreeReader::ReadNode((*objects)[i], node, ctx, JsonPathJoin("/objects", i));
      f.scene->roots.push_back(std::move(node));
    }
    f.scene->loaded = errors.size() == before;
  }

  // Each pass covers all files before the next one begins. The self-containment test follows
  // nested templates into other files, so it needs every root to be set already.
  void ReadAll() {
    for (File& f : files)
      if (f.kind == Kind::Definition) ReadDefinition(f);
    for (File& f : files) {
      if (f.kind == Kind::Template) ReadTemplate(f);
      if (f.kind == Kind::Scene) ReadScene(f);
    }
    for (File& f : files)
      if (f.kind == Kind::Template && TreeReader::ContainsItself(*f.tmpl)) {
        Error(f.path, "/root", "template '" + f.tmpl->id() + "' contains itself through nested templates");
        f.tmpl->SetUsable(false);
      }
    for (File& f : files) {
      ParseContext ctx(errors, f.path, &db);
      size_t before = errors.size();
      if (f.kind == Kind::Template) {
        // A template has a single root, passed as a span of one element so that the check is
        // shared with scenes and their list of roots.
        TreeReader::CheckRefs(f.refs, std::span<const TemplateNode>(&f.tmpl->root(), 1), false, ctx);
        if (errors.size() != before) f.tmpl->SetUsable(false);
      }
      if (f.kind == Kind::Scene) {
        TreeReader::CheckRefs(f.refs, f.scene->roots, true, ctx);
        // A scene whose tree read without errors can still be withdrawn here because of a bad
        // object reference.
        if (errors.size() != before) f.scene->loaded = false;
      }
    }
    for (File& f : files) {
      if (f.kind != Kind::Definition) continue;
      std::vector<std::string> problems;
      // Runs after all fields are read, and also for definitions whose own fields had errors, so a
      // Validate implementation can meet members that were never set.
      f.definition->Validate(problems);
      for (auto& p : problems) Error(f.path, "", std::move(p));
    }
  }
};

std::shared_ptr<AssetDatabase> AssetDatabase::LoadFiles(const std::vector<std::pair<std::string, std::string>>& files,
                                                        ContentErrorList& errors) {
  std::shared_ptr<AssetDatabase> db(new AssetDatabase());
  Loader loader{*db, errors, {}, {}, {}};
  const size_t firstError = errors.size();
  auto sorted = files;
  std::sort(sorted.begin(), sorted.end());
  std::vector<Reading> readings = ReadTexts(sorted);
  for (size_t i = 0; i < sorted.size(); ++i) loader.Declare(sorted[i].first, sorted[i].second, readings[i]);
  loader.ReadAll();
  // A thread pays for itself only with many trees to free; a small load (a test's few files, one template)
  // frees its few here, in less time than starting a thread or waiting for the last one takes.
  constexpr size_t kInlineFreeBytes = 64 * 1024;
  size_t bytes = 0;
  for (const auto& file : sorted) bytes += file.second.size();
  if (bytes < kInlineFreeBytes) {
    for (auto& f : loader.files) f.json = Json();
  } else {
    std::vector<Json> trees;
    trees.reserve(loader.files.size());
    for (auto& f : loader.files) trees.push_back(std::move(f.json));
    DropBeside(std::move(trees));
  }
  errors.SortByFile(firstError);
  return db;
}

std::shared_ptr<AssetDatabase> AssetDatabase::LoadDirectory(const std::string& root, ContentErrorList& errors) {
  namespace fs = std::filesystem;
  std::vector<std::pair<std::string, std::string>> files;
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    errors.Add(root, "", "content directory not found");
    // A missing directory still yields an empty database rather than null.
    return LoadFiles({}, errors);
  }
  for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    // The comparison is exact: "Demo.JSON" is passed over.
    if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
    // Lexical: the listing's paths all begin with `root` as given, and fs::relative would resolve both
    // paths through the file system again for every file.
    std::string rel = it->path().lexically_relative(root).generic_string();
    // Refused before it is read: the size alone rules it out, however large it is.
    if (uintmax_t bytes = it->file_size(ec); !ec && bytes > kMaxFileBytes) {
      errors.Add(rel, "", TooLarge(bytes));
      continue;
    }
    std::ifstream in(it->path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets the fail bit on `text`, not on `in`, so it goes on to LoadFiles as an
    // empty text.
    if (!in) {
      errors.Add(rel, "", "cannot read the file");
      continue;
    }
    // `rel` has forward slashes on every platform, which the "resources/" test in Declare depends
    // on.
    files.emplace_back(rel, text.str());
  }
  // Incrementing the iterator overwrites what the per-file calls left in `ec`, so an error here
  // comes from the listing itself. Files found before it are still loaded.
  if (ec) errors.Add(root, "", "cannot list the content directory: " + ec.message());
  return LoadFiles(files, errors);
}

AssetDatabase::~AssetDatabase() {
  // Templates refer to definitions and definitions to templates (a definition's Create instantiates its
  // template, whose controller points back at the definition); dropping the trees breaks those cycles.
  for (auto& [id, t] : m_templates) t->Unload();
  m_scenes.clear();
}

// The map's transparent comparator lets a string_view be looked up without building a std::string.
std::shared_ptr<const Definition> AssetDatabase::FindDefinition(std::string_view id) const {
  auto it = m_definitions.find(id);
  return it == m_definitions.end() ? nullptr : it->second;
}

std::shared_ptr<const Template> AssetDatabase::FindTemplate(std::string_view id) const {
  auto it = m_templates.find(id);
  return it == m_templates.end() ? nullptr : it->second;
}

// Expects the name as Declare cut it, without "resources/" or the extension.
TemplateRef AssetDatabase::GetResource(std::string_view name) const {
  auto it = m_resources.find(name);
  return it == m_resources.end() ? TemplateRef() : TemplateRef(it->second);
}

// The pointer leads into the database and lasts only as long as it does. Scenes that had errors
// are returned too, so callers must test `loaded`.
const SceneAsset* AssetDatabase::FindScene(std::string_view name) const {
  auto it = m_scenes.find(name);
  return it == m_scenes.end() ? nullptr : &it->second;
}

// Names come out sorted, as the map keeps them, and include scenes that failed to load.
std::vector<std::string> AssetDatabase::sceneNames() const {
  std::vector<std::string> out;
  for (const auto& [name, s] : m_scenes) out.push_back(name);
  return out;
}

std::vector<std::string> AssetDatabase::templateIds() const {
  std::vector<std::string> out;
  for (const auto& [id, t] : m_templates) out.push_back(id);
  return out;
}

namespace {
std::shared_ptr<const AssetDatabase>& CurrentSlot() {
  // Created on first use, so it is ready even when called during static initialisation.
  static std::shared_ptr<const AssetDatabase> current;
  return current;
}
}  // namespace

// Returns a shared_ptr by value, so a caller's database stays alive after SetCurrent replaces it.
// Neither function locks, so a replacement must not overlap a call to Current on another thread.
std::shared_ptr<const AssetDatabase> AssetDatabase::Current() { return CurrentSlot(); }
void AssetDatabase::SetCurrent(std::shared_ptr<const AssetDatabase> database) { CurrentSlot() = std::move(database); }

}  // namespace engine
