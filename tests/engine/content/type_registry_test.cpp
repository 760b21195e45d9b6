/*
 * Checks how registered types turn JSON into C++ values. The types at the top are registered at
 * file scope, and most tests find them again by name in the shared registry. Parsing and writing
 * are separate steps: Parse returns a parsed object or the collected errors, and ApplyEarly then
 * writes the parsed values into an instance. The failing cases stop after the first step and look
 * at the path and message of the errors.
 */
#include "engine/content/type_registry.h"

#include <gtest/gtest.h>

#include "engine/core/component.h"

namespace {

// Body jumps to 5, so Legs is 6. The tests rely on the gaps: 5 is accepted as Body, while 9
// belongs to no member.
enum class Zone { Head, Body = 5, Legs };

struct Framing {
  float fieldOfView = 60;
  engine::Vector3 offset{0};
  std::vector<int> steps;
};

class RegistryProbe : public engine::Component {
 public:
  float mass = 1;
  bool isKinematic = false;
  Zone zone = Zone::Body;
  engine::Quat tilt = engine::Quaternion::Identity();
  engine::Color tint = engine::Color::White();
  std::vector<engine::Vector3> points;
  Framing framing;
  std::optional<int> limit;
  double scaled() const { return m_speed; }
  const std::string& label() const { return m_label; }

 private:
  // Lets the registration at file scope reach m_speed and m_label, which are private.
  ENGINE_CONTENT_FRIEND(RegistryProbe);
  double m_speed = 0;
  std::string m_label = "none";
};

class RegistryProbeChild : public RegistryProbe {
 public:
  int extra = 0;
};

}  // namespace

// The error for an unknown name lists the members in this order, and a case below matches that
// text.
ENGINE_REGISTER_ENUM(Zone, "ProbeZone", {{"Head", Zone::Head}, {"Body", Zone::Body}, {"Legs", Zone::Legs}});

ENGINE_REGISTER_STRUCT(Framing, "ProbeFraming", [](engine::TypeBuilder<Framing>& t) {
  t.Field("fieldOfView", &Framing::fieldOfView).Field("offset", &Framing::offset).Field("steps", &Framing::steps);
});

ENGINE_REGISTER_COMPONENT(RegistryProbe, "RegistryProbe", [](engine::TypeBuilder<RegistryProbe>& t) {
  // speedKmh has no member of its own: its setter converts to metres per second and stores the
  // result in m_speed. When the JSON leaves it out, the default runs through the same setter, 36 /
  // 3.6 = 10.
  t.Field("mass", &RegistryProbe::mass)
      .Required()
      .Field("isKinematic", &RegistryProbe::isKinematic)
      .Field("zone", &RegistryProbe::zone)
      .Field("tilt", &RegistryProbe::tilt)
      .Field("tint", &RegistryProbe::tint)
      .Field("points", &RegistryProbe::points)
      .Field("framing", &RegistryProbe::framing)
      .Field("limit", &RegistryProbe::limit)
      .Setter("speedKmh", [](RegistryProbe& p, double kmh) { p.m_speed = kmh / 3.6; })
      .Default(36.0)
      .Field("label", &RegistryProbe::m_label,
             [](const engine::Json& j, std::string& out, std::string& error) {
               // The type is tested first because get throws on a value that is not a string.
               if (!j.is_string() || j.get<std::string>().empty()) {
                 error = "expected a non-empty label";
                 return false;
               }
               // The added angle brackets let a test tell that this parser ran and not a plain
               // string copy.
               out = "<" + j.get<std::string>() + ">";
               return true;
             });
});

ENGINE_REGISTER_COMPONENT(RegistryProbeChild, "RegistryProbeChild", [](engine::TypeBuilder<RegistryProbeChild>& t) {
  // Base takes over what RegistryProbe registered, so JSON for the child can set mass and speedKmh
  // next to its own extra.
  t.Base<RegistryProbe>().Field("extra", &RegistryProbeChild::extra);
});

namespace engine {
namespace {

// object stays empty when the type was not found or the parse failed; after a failed parse, errors
// holds the reasons.
struct Parsed {
  ContentErrorList errors;
  std::optional<ParsedObject> object;
};

// Parses with the root path /c, which is why the expected error paths start with it. The last
// argument lets a document carry the key "type" without it counting as an unknown field.
Parsed Parse(const char* type, const char* json) {
  Parsed out;
  ParseContext ctx(out.errors, "probe.json");
  const TypeInfo* info = TypeRegistry::Instance().Find(type);
  EXPECT_NE(info, nullptr) << type;
  // EXPECT_NE records a failure but does not return, so a type that was not found must be skipped
  // here.
  if (info) out.object = info->ParseObject(Json::parse(json), ctx, "/c", {"type"});
  return out;
}

TEST(TypeRegistry, WritesEveryKindOfFieldThroughOneDeclaration) {
  auto p = Parse("RegistryProbe", R"({"type": "RegistryProbe", "mass": 2.5, "isKinematic": true, "zone": "Legs",
      "tilt": [0, 90, 0], "tint": "#FF000080", "points": [[1, 2, 3], {"x": 4, "y": 5, "z": 6}],
      "framing": {"fieldOfView": 40, "offset": [0, 1, -2], "steps": [1, 2]}, "limit": 7, "label": "hi"})");
  ASSERT_TRUE(p.object) << p.errors.ToString();
  RegistryProbe probe;
  p.object->ApplyEarly(TypeRegistry::Instance().Find("RegistryProbe")->InstanceOf(&probe));
  EXPECT_FLOAT_EQ(probe.mass, 2.5f);
  EXPECT_TRUE(probe.isKinematic);
  EXPECT_EQ(probe.zone, Zone::Legs);
  // A turn of 90 degrees about y takes the forward axis (0, 0, 1) to (1, 0, 0), so the rotation is
  // checked without comparing quaternion components.
  Vector3 fwd = probe.tilt * Vector3(0, 0, 1);
  EXPECT_NEAR(fwd.x, 1.0f, 1e-5f);
  // The last two hex digits of the colour are alpha: 80 in hex is 128, out of 255.
  EXPECT_NEAR(probe.tint.a, 128 / 255.0f, 1e-5f);
  ASSERT_EQ(probe.points.size(), 2u);
  EXPECT_EQ(probe.points[1], Vector3(4, 5, 6));
  EXPECT_FLOAT_EQ(probe.framing.fieldOfView, 40.0f);
  EXPECT_EQ(probe.framing.offset, Vector3(0, 1, -2));
  EXPECT_EQ(probe.framing.steps, (std::vector<int>{1, 2}));
  EXPECT_EQ(probe.limit, 7);
  EXPECT_DOUBLE_EQ(probe.scaled(), 10.0);  // declared default 36 km/h
  EXPECT_EQ(probe.label(), "<hi>");
}

TEST(TypeRegistry, EnumAcceptsItsIntegerValue) {
  auto p = Parse("RegistryProbe", R"({"mass": 1, "zone": 5})");
  ASSERT_TRUE(p.object) << p.errors.ToString();
  RegistryProbe probe;
  // Moves zone away from its initial Body, so that the check proves the integer was written.
  probe.zone = Zone::Head;
  p.object->ApplyEarly(&probe);
  EXPECT_EQ(probe.zone, Zone::Body);
}

TEST(TypeRegistry, InheritsFieldsOfARegisteredBase) {
  auto p = Parse("RegistryProbeChild", R"({"mass": 3, "extra": 4, "speedKmh": 7.2})");
  ASSERT_TRUE(p.object) << p.errors.ToString();
  RegistryProbeChild child;
  p.object->ApplyEarly(TypeRegistry::Instance().Find("RegistryProbeChild")->InstanceOf(&child));
  EXPECT_FLOAT_EQ(child.mass, 3.0f);
  EXPECT_EQ(child.extra, 4);
  // The child goes through its parent's setter: 7.2 / 3.6 = 2.
  EXPECT_DOUBLE_EQ(child.scaled(), 2.0);
  EXPECT_TRUE(TypeRegistry::Instance().Find("RegistryProbeChild")->IsA(*TypeRegistry::Instance().Find("RegistryProbe")));
  EXPECT_FALSE(TypeRegistry::Instance().Find("RegistryProbe")->IsA(*TypeRegistry::Instance().Find("RegistryProbeChild")));
}

struct BadCase {
  const char* json;
  const char* path;
  const char* messagePart;
};

class TypeRegistryErrors : public ::testing::TestWithParam<BadCase> {};

// Each document holds one mistake and must give exactly one error. The path has to match in full,
// the message only has to contain the given part.
TEST_P(TypeRegistryErrors, NamesPathAndExpectation) {
  auto p = Parse("RegistryProbe", GetParam().json);
  EXPECT_FALSE(p.object);
  ASSERT_EQ(p.errors.size(), 1u) << p.errors.ToString();
  const ContentError& e = p.errors.errors()[0];
  EXPECT_EQ(e.file, "probe.json");
  EXPECT_EQ(e.path, GetParam().path);
  EXPECT_NE(e.message.find(GetParam().messagePart), std::string::npos) << e.message;
}

// The path names the innermost value at fault, with indices from 0: a vector that is too short is
// reported at /c/points/1, a wrong number inside a vector at /c/points/0/1. A missing field has no
// value to point at, so its error sits on the object itself, /c.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypeRegistryErrors,
    ::testing::Values(BadCase{R"({"mass": "heavy"})", "/c/mass", "expected a number, found a string"},
                      BadCase{R"({"mass": 1, "mas": 2})", "/c/mas", "unknown field 'mas' of RegistryProbe"},
                      BadCase{R"({"isKinematic": true})", "/c", "missing required field 'mass'"},
                      BadCase{R"({"mass": 1, "zone": "Arm"})", "/c/zone", "expected one of Head, Body, Legs"},
                      BadCase{R"({"mass": 1, "points": [[1, 2, 3], [1, 2]]})", "/c/points/1", "a Vector3"},
                      BadCase{R"({"mass": 1, "points": [[1, "a", 3]]})", "/c/points/0/1", "expected a number"},
                      BadCase{R"({"mass": 1, "tint": "#12"})", "/c/tint", "a colour"},
                      BadCase{R"({"mass": 1, "framing": {"fov": 1}})", "/c/framing/fov", "unknown field 'fov'"},
                      BadCase{R"({"mass": 1, "limit": 1.5})", "/c/limit", "expected an integer"},
                      BadCase{R"({"mass": 1, "label": ""})", "/c/label", "non-empty label"},
                      BadCase{R"([1, 2])", "/c", "expected an object with the fields of RegistryProbe"}));

// Parsing goes on after an error, so one pass reports the boolean mass, the integer 9 that no Zone
// has and the unknown field nope.
TEST(TypeRegistry, CollectsEveryErrorOfAnObject) {
  auto p = Parse("RegistryProbe", R"({"mass": true, "zone": 9, "nope": 1})");
  EXPECT_FALSE(p.object);
  EXPECT_EQ(p.errors.size(), 3u) << p.errors.ToString();
}

TEST(TypeRegistry, ObjectReferencesAreRefusedOutsideTrees) {
  struct Holder : Component {
    Ref<Component> target;
  };
  // This TypeInfo is built in place and handed straight to the builder, so the test needs no
  // registered type with a Ref field.
  TypeInfo info("Holder", TypeKind::Struct, typeid(Holder));
  TypeBuilder<Holder>(info).Field("target", &Holder::target);
  ContentErrorList errors;
  ParseContext ctx(errors, "def.json");
  EXPECT_FALSE(info.ParseObject(Json::parse(R"({"target": "#Body"})"), ctx, ""));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.errors()[0].message.find("only allowed inside templates"), std::string::npos);
}

}  // namespace
}  // namespace engine
