// The field lists of the play classes (PlayFields.h): each names every member its class declares,
// the hash and the dump show every play field of the list with its value, and the copy carries
// every listed field.
//
// The declaration check reads the class's header: a member added to a class and left out of its
// list (`int32_t m_nNew = 0;`, with or without an initialiser, wherever it goes and whatever
// padding it fills) fails it by name. A check of sizes or byte ranges could not tell a member
// from padding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <new>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "StageFixture.h"
#include "game/runtime/objects/DisplayObject.h"
#include "game/runtime/objects/EffectInstance.h"
#include "game/runtime/objects/GaugeState.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/play/InputState.h"
#include "game/runtime/objects/ItemObject.h"
#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/objects/PictureObject.h"
#include "game/runtime/play/PlayFields.h"
#include "game/runtime/play/PlayRandom.h"
#include "game/runtime/play/PlayStateHash.h"
#include "game/runtime/scene/PlayStateWalk.h"
#include "game/runtime/objects/RunningFlow.h"
#include "game/runtime/world/ScrollAxis.h"
#include "game/runtime/objects/ShotObject.h"
#include "game/runtime/scene/StageScene.h"

namespace {

// ---- The declared members, from the header's text ----

// The text without comments, string and character literals, and preprocessor lines.
std::string StripComments(const std::string& source) {
  std::string out;
  bool lineStart = true;
  for (size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (lineStart && c == '#') {
      while (i < source.size() && source[i] != '\n') ++i;
      out += '\n';
      continue;
    }
    if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
      while (i < source.size() && source[i] != '\n') ++i;
      out += '\n';
      lineStart = true;
      continue;
    }
    if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
      i = source.find("*/", i + 2);
      if (i == std::string::npos) break;
      ++i;
      out += ' ';
      continue;
    }
    if (c == '"' || c == '\'') {
      for (++i; i < source.size() && source[i] != c; ++i)
        if (source[i] == '\\') ++i;
      out += "0";
      continue;
    }
    if (c == '\n') lineStart = true;
    else if (c != ' ' && c != '\t') lineStart = false;
    out += c;
  }
  return out;
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// `s` without what lies between balanced angle brackets.
std::string WithoutTemplateArguments(const std::string& s) {
  std::string out;
  int depth = 0;
  for (char c : s) {
    if (c == '<') ++depth;
    else if (c == '>' && depth > 0) --depth;
    else if (depth == 0) out += c;
  }
  return out;
}

// The parts of `s` between commas outside brackets of any kind.
std::vector<std::string> SplitTopLevel(const std::string& s, char separator) {
  std::vector<std::string> parts(1);
  int depth = 0;
  for (char c : s) {
    if (c == '<' || c == '(' || c == '[' || c == '{') ++depth;
    if (c == '>' || c == ')' || c == ']' || c == '}') --depth;
    if (c == separator && depth == 0) {
      parts.emplace_back();
      continue;
    }
    parts.back() += c;
  }
  return parts;
}

bool StartsWithWord(const std::string& s, const char* word) {
  return std::regex_search(s, std::regex(std::string("^") + word + "\\b"));
}

// A statement of the class's top level that opens a body: a function or a nested type (an
// initialiser in braces does not).
bool OpensBody(const std::string& statement) {
  const std::string s = Trim(statement);
  for (const char* word : {"template", "class", "struct", "enum", "union"})
    if (StartsWithWord(s, word)) return true;
  const std::string head = WithoutTemplateArguments(SplitTopLevel(s, '=').front());
  return head.find('(') != std::string::npos;
}

// The variables a top-level statement declares (none for a function, a type, an alias, a static
// or a friend).
void AddDeclared(const std::string& statement, std::vector<std::string>& names) {
  const std::string s = Trim(statement);
  if (s.empty()) return;
  for (const char* word : {"using", "typedef", "friend", "static", "template", "virtual", "explicit", "class", "struct",
                           "enum", "union"})
    if (StartsWithWord(s, word)) return;
  if (std::regex_search(s, std::regex("\\boperator\\b"))) return;
  const std::vector<std::string> parts = SplitTopLevel(s, ',');
  const std::string head = WithoutTemplateArguments(SplitTopLevel(parts.front(), '=').front());
  if (head.find('(') != std::string::npos) return;
  const std::regex last("(\\w+)\\s*$");
  for (const std::string& part : parts) {
    std::string declarator = SplitTopLevel(part, '=').front();
    declarator = declarator.substr(0, declarator.find('{'));
    declarator = std::regex_replace(declarator, std::regex("(\\s*\\[[^\\]]*\\])+\\s*$"), "");
    std::smatch m;
    if (std::regex_search(declarator, m, last)) names.push_back(m[1]);
  }
}

// The data members class `name` declares in `source`, in order (its head may ask for an alignment).
std::vector<std::string> DeclaredMembers(const std::string& source, const std::string& name) {
  const std::string text = StripComments(source);
  std::smatch m;
  const std::string alignment = "(alignas\\s*\\([^)]*\\)\\s*)?";
  if (!std::regex_search(text, m, std::regex("\\b(class|struct)\\s+" + alignment + name + "\\b[^;{]*\\{"))) return {};
  std::vector<std::string> names;
  std::string statement;
  for (size_t i = static_cast<size_t>(m.position(0) + m.length(0)); i < text.size(); ++i) {
    const char c = text[i];
    if (c == '{') {
      const bool body = OpensBody(statement);
      for (int depth = 1; depth > 0 && ++i < text.size();) {
        if (text[i] == '{') ++depth;
        if (text[i] == '}') --depth;
      }
      if (body) statement.clear();
      else statement += "{}";
      continue;
    }
    if (c == '}') break;
    if (c == ';') {
      AddDeclared(statement, names);
      statement.clear();
      continue;
    }
    if (c == ':' && text[i + 1] != ':' && (i == 0 || text[i - 1] != ':')) {
      const std::string label = Trim(statement);
      if (label == "public" || label == "protected" || label == "private") {
        statement.clear();
        continue;
      }
    }
    statement += c;
  }
  return names;
}

std::string ReadSource(const std::string& relative) {
  std::ifstream in(std::string(TARVIX_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

template <class T>
std::vector<std::string> ListedNames() {
  std::vector<std::string> names;
  T::Fields([&](auto, const char* name, auto) { names.push_back(name); });
  return names;
}

struct cListedClass {
  const char* header;
  const char* name;
  std::vector<std::string> listed;
  // A base whose members the class's list names among its own (the stage scene's play).
  const char* baseHeader = nullptr;
  const char* baseName = nullptr;
};

std::vector<cListedClass> ListedClasses() {
  return {
      {"game/runtime/objects/StageObject.h", "cStageObject", ListedNames<cStageObject>()},
      {"game/runtime/objects/Chara.h", "cChara", ListedNames<cChara>()},
      {"game/runtime/objects/Chara.h", "cImmunity", ListedNames<cImmunity>()},
      {"game/runtime/objects/Hero.h", "cHero", ListedNames<cHero>()},
      {"game/runtime/objects/NpcChara.h", "cNpcChara", ListedNames<cNpcChara>()},
      {"game/runtime/objects/ShotObject.h", "cShotObject", ListedNames<cShotObject>()},
      {"game/runtime/objects/ShotObject.h", "cShotHitRect", ListedNames<cShotHitRect>()},
      {"game/runtime/objects/ItemObject.h", "cItemObject", ListedNames<cItemObject>()},
      {"game/runtime/world/HitRect.h", "cHitRect", ListedNames<cHitRect>()},
      {"game/runtime/world/HitRect.h", "cHitArea", ListedNames<cHitArea>()},
      {"game/runtime/objects/EffectInstance.h", "cEffectInstance", ListedNames<cEffectInstance>()},
      {"game/runtime/objects/DisplayObject.h", "cDisplayObject", ListedNames<cDisplayObject>()},
      {"game/runtime/objects/PictureObject.h", "cPictureObject", ListedNames<cPictureObject>()},
      {"game/runtime/objects/GaugeState.h", "cGaugeState", ListedNames<cGaugeState>()},
      {"game/runtime/world/ScrollAxis.h", "cScrollAxis", ListedNames<cScrollAxis>()},
      {"game/runtime/objects/RunningFlow.h", "cRunningCommand", ListedNames<cRunningCommand>()},
      {"game/runtime/objects/RunningFlow.h", "cCommandAnimeCue", ListedNames<cCommandAnimeCue>()},
      {"game/runtime/objects/RunningFlow.h", "cRunningFlow", ListedNames<cRunningFlow>()},
      {"game/runtime/objects/RunningFlow.h", "cCommandAnime", ListedNames<cCommandAnime>()},
      {"game/runtime/scene/ScreenColour.h", "cScreenColour", ListedNames<cScreenColour>()},
      {"game/runtime/objects/StagePlay.h", "cPauseLoopParams", ListedNames<cPauseLoopParams>()},
      {"game/runtime/scene/StageScene.h", "cStageScene", ListedNames<cStageScene>(), "game/runtime/objects/StagePlay.h",
       "cStagePlay"},
      {"game/runtime/objects/StageObjects.h", "cStageObjects", ListedNames<cStageObjects>()},
      {"game/runtime/play/InputState.h", "cInputState", ListedNames<cInputState>()},
      {"game/runtime/play/InputState.h", "cKeyRunList", ListedNames<cKeyRunList>()},
      {"game/runtime/play/InputState.h", "cKeyRun", ListedNames<cKeyRun>()},
      {"game/runtime/play/InputState.h", "cRingRun", ListedNames<cRingRun>()},
      {"game/runtime/play/PlayRandom.h", "cPlayRandom", ListedNames<cPlayRandom>()},
  };
}

TEST(FieldListTest, TheReaderFindsEveryKindOfDeclaration) {
  const std::string source = R"(
    class cOther { int32_t m_nNot = 0; };
    class cSample : public cBase {
     public:
      cSample() = default;
      cSample(const cSample& o) : cBase(o), m_nA(o.m_nA) { Copy(o); }
      cSample& operator=(const cSample& o);
      virtual ~cSample() = default;
      using cBase::Init;
      static constexpr int kLimit = 4;  // "{"
      int Get() const { return m_nA; }
      template <class F>
      static void Fields(F&& f) { f(1, "x", &cSample::m_nA); }
      struct cInner { int32_t m_nInner = 0; };
      enum Kind { kOne, kTwo };
      int32_t m_nA = 0;
      int32_t m_nB, m_nC = 2;
      double m_adGrid[2][kLimit] = {{0}};
      cScrollAxis m_Axis{1};
      std::vector<int32_t> m_vn = std::vector<int32_t>(3);
      std::function<void()> m_Probe;
      std::list<std::pair<int, double>> m_Trail;
      cMapCell* m_pCell = nullptr;
      const char* m_pszName;
     private:
      int m_nHidden;
    };)";
  const std::vector<std::string> expected = {"m_nA",    "m_nB",  "m_nC",  "m_adGrid", "m_Axis",   "m_vn",
                                             "m_Probe", "m_Trail", "m_pCell", "m_pszName", "m_nHidden"};
  EXPECT_EQ(expected, DeclaredMembers(source, "cSample"));
  EXPECT_EQ(std::vector<std::string>{"m_nLine"},
            DeclaredMembers("class alignas(64) cAligned final : public cBase { int32_t m_nLine = 0; };", "cAligned"));
}

TEST(FieldListTest, EachPlayClassListsEveryMemberItDeclaresOnce) {
  for (const cListedClass& c : ListedClasses()) {
    const std::string source = ReadSource(c.header);
    ASSERT_FALSE(source.empty()) << c.header;
    std::vector<std::string> declared = DeclaredMembers(source, c.name);
    ASSERT_FALSE(declared.empty()) << c.name;
    if (c.baseHeader) {
      const std::vector<std::string> base = DeclaredMembers(ReadSource(c.baseHeader), c.baseName);
      ASSERT_FALSE(base.empty()) << c.baseName;
      declared.insert(declared.end(), base.begin(), base.end());
    }
    for (const std::string& member : declared)
      EXPECT_NE(c.listed.end(), std::find(c.listed.begin(), c.listed.end(), member))
          << c.name << "::" << member << " is in no field list (PlayFields.h): list it as play state, or as not "
          << "play state with the reason";
    for (const std::string& member : c.listed)
      EXPECT_NE(declared.end(), std::find(declared.begin(), declared.end(), member))
          << c.name << "'s field list names " << member << ", which it does not declare";
    EXPECT_EQ(std::set<std::string>(c.listed.begin(), c.listed.end()).size(), c.listed.size())
        << c.name << " lists a field twice";
  }
}

// ---- The dump and the copy of each listed field ----

class cNameDump : public cPlayStateVisitor {
 public:
  void Begin(const char* name, int index) override {
    m_Prefix.push_back(m_Prefix.back() + name + (index < 0 ? "" : "[" + std::to_string(index) + "]") + ".");
  }
  void End() override { m_Prefix.pop_back(); }
  void Int(const char* name, int64_t value) override {
    m_Fields.push_back(m_Prefix.back() + name + "=" + std::to_string(value));
  }
  void Real(const char* name, double value) override {
    char text[40];
    std::snprintf(text, sizeof text, "%a", value);
    m_Fields.push_back(m_Prefix.back() + name + "=" + text);
  }
  std::vector<std::string> m_Fields;

 private:
  std::vector<std::string> m_Prefix{""};
};

template <class T>
std::vector<std::string> Dump(const T& object) {
  cNameDump dump;
  object.Visit(dump);
  return dump.m_Fields;
}

// Whether the dump shows field `name` of the object's own level ("name=", "name.", "name[").
bool Shows(const std::vector<std::string>& dump, const std::string& name) {
  for (const std::string& entry : dump)
    if (entry.compare(0, name.size(), name) == 0 && std::string("=.[").find(entry[name.size()]) != std::string::npos)
      return true;
  return false;
}

// A change of the value that the dump must show (false: the test cannot change it alone, as
// a handle or a cell, which name nothing off the stage).
template <class M>
bool Change(M& value) {
  using namespace play_fields;
  if constexpr (std::is_same<M, bool>::value) {
    value = !value;
    return true;
  } else if constexpr (std::is_arithmetic<M>::value || std::is_enum<M>::value) {
    value = static_cast<M>(value + 3);
    return true;
  } else if constexpr (std::is_array<M>::value) {
    return Change(value[std::extent<M>::value - 1]);
  } else if constexpr (std::is_same<M, std::string>::value) {
    value += "x";
    return true;
  } else if constexpr (IsSequence<M>::value) {
    value.emplace_back();
    return true;
  } else if constexpr (std::is_same<M, cEffectState>::value) {
    return Change(value.m_nCount);
  } else if constexpr (std::is_same<M, cEdChara>::value || std::is_same<M, cEdItem>::value) {
    return Change(value.m_sGraphic);
  } else if constexpr (std::is_same<M, cEdShot>::value) {
    return Change(value.m_cSize);
  } else if constexpr (HasFields<M>::value) {
    bool changed = false;
    M::Fields([&](auto use, const char*, auto member) {
      if constexpr (kIsPlayUse<decltype(use)>)
        if (!changed) changed = Change(value.*member);
    });
    return changed;
  } else {
    return false;
  }
}

// For each play field of the list of `Level` (T or a base of it): the dump of `make()` shows it,
// and shows a change of it; a copy made by `copy` dumps as the changed object does. The fields
// not play state stay out of the dump, and the copy carries them.
template <class Level, class T>
void CheckListedFields(const std::string& name, const std::function<T()>& make,
                       const std::function<void(T&, const T&)>& copy) {
  const T original = make();
  const std::vector<std::string> before = Dump(original);
  Level::Fields([&](auto use, const char* field, auto member) {
    const std::string where = name + " " + field;
    if constexpr (kIsPlayUse<decltype(use)>) {
      EXPECT_TRUE(Shows(before, field)) << where << " is a play field the dump does not show";
      T changed = make();
      if (!Change(changed.*member)) return;
      const std::vector<std::string> after = Dump(changed);
      EXPECT_NE(before, after) << where << ": the dump does not show a change of it";
      T copied = make();
      copy(copied, changed);
      EXPECT_EQ(after, Dump(copied)) << where << ": the copy does not carry it";
    } else {
      EXPECT_FALSE(Shows(before, field)) << where << " is not play state, yet the dump shows it";
      using M = std::remove_const_t<std::remove_reference_t<decltype(original.*member)>>;
      if constexpr (std::is_arithmetic<M>::value) {
        T changed = make();
        Change(changed.*member);
        T copied = make();
        copy(copied, changed);
        EXPECT_EQ(changed.*member, copied.*member) << where << ": the copy does not carry it";
      }
    }
  });
}

template <class T>
void Assign(T& to, const T& from) {
  to = from;
}

template <class T>
void Construct(T& to, const T& from) {
  to.~T();
  new (&to) T(from);
}

template <class T>
T Made() {
  return T();
}

// Each class's own list, and its bases' lists through its Visit and its copies (assignment and
// construction).
template <class T, class... Levels>
void CheckClass(const char* name) {
  for (auto copy : {&Assign<T>, &Construct<T>}) {
    const std::string how = std::string(name) + (copy == &Assign<T> ? " (assigned)" : " (constructed)");
    (CheckListedFields<Levels, T>(how, &Made<T>, copy), ...);
  }
}

TEST(FieldListTest, TheDumpShowsEveryPlayFieldOfEachListAndTheCopyCarriesIt) {
  CheckClass<cHero, cStageObject, cChara, cHero>("cHero");
  CheckClass<cNpcChara, cStageObject, cChara, cNpcChara>("cNpcChara");
  CheckClass<cShotObject, cStageObject, cShotObject>("cShotObject");
  CheckClass<cItemObject, cStageObject, cItemObject>("cItemObject");
  CheckClass<cEffectInstance, cEffectInstance>("cEffectInstance");
  CheckClass<cPictureObject, cPictureObject>("cPictureObject");
  CheckClass<cGaugeState, cGaugeState>("cGaugeState");
  CheckClass<cScrollAxis, cScrollAxis>("cScrollAxis");
  CheckClass<cRunningCommand, cRunningCommand>("cRunningCommand");
  CheckClass<cRunningFlow, cRunningFlow>("cRunningFlow");
  CheckClass<cCommandAnime, cCommandAnime>("cCommandAnime");
  CheckClass<cInputState, cInputState>("cInputState");
  auto message = [] {
    return cDisplayObject(kDisplayWait, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kDisplayTimed, 10, 0, cCharaHandle(),
                          1, 0, 0, 0, 0, 0, 0);
  };
  CheckListedFields<cDisplayObject, cDisplayObject>("cDisplayObject", message, &Assign<cDisplayObject>);
}

// The scene's and the owner's lists, through the play state's dump: the play fields show, the
// others do not.
using FieldListSceneTest = test::StageFixture;

// The dump's entries under `prefix` ("scene." or "scene.m_Objects."), as "name=value".
std::vector<std::string> DumpUnder(const std::string& prefix) {
  std::vector<std::string> entries;
  for (const cPlayStateField& field : DumpPlayState())
    if (field.name.compare(0, prefix.size(), prefix) == 0)
      entries.push_back(field.name.substr(prefix.size()) + "=" + field.value);
  return entries;
}

template <class T>
void CheckShown(const std::vector<std::string>& dump, const char* name) {
  T::Fields([&](auto use, const char* field, auto) {
    if constexpr (kIsPlayUse<decltype(use)>) EXPECT_TRUE(Shows(dump, field)) << name << " " << field;
    else EXPECT_FALSE(Shows(dump, field)) << name << " " << field << " is not play state";
  });
}

TEST_F(FieldListSceneTest, TheSceneAndItsOwnerOfTheObjectsDumpEveryPlayField) {
  ASSERT_EQ(m_pScene.get(), g_pStageScene);
  CheckShown<cStageScene>(DumpUnder("scene."), "cStageScene");
  CheckShown<cStageObjects>(DumpUnder("scene.m_Objects."), "cStageObjects");
}

// The input filters, which pauses, key waits and menus change and a replay does not reproduce,
// change no hash; the play fields beside them do.
TEST_F(FieldListSceneTest, TheHashLeavesOutTheInputFiltersAndCoversThePlayBesideThem) {
  const std::vector<cInputState> savedInput = g_InputStates;
  if (g_InputStates.empty()) g_InputStates.resize(1);
  cInputState& input = g_InputStates[0];
  cStageScene& scene = *m_pScene;
  struct cCase {
    const char* field;
    std::function<void()> toggle;  // applied twice, it changes nothing
    bool hashed;
  };
  const cCase cases[] = {
      {"scene m_nFrame", [&] { scene.m_nFrame ^= 1; }, true},
      {"scene m_nEndRequest", [&] { scene.m_nEndRequest ^= 1; }, true},
      {"scene m_bHoldButtons", [&] { scene.m_bHoldButtons ^= 1; }, false},
      {"scene m_nResumeState", [&] { scene.m_nResumeState ^= 1; }, false},
      {"scene m_nBannerTime2", [&] { scene.m_nBannerTime2 ^= 1; }, false},
      {"input m_wDir", [&] { input.m_wDir ^= kDirLeft; }, true},
      {"input m_wButtons", [&] { input.m_wButtons ^= 1; }, true},
      {"input m_nKeypad", [&] { input.m_nKeypad ^= 1; }, true},
      {"input m_wPolledButtons", [&] { input.m_wPolledButtons ^= 1; }, false},
      {"input m_wDirHistory", [&] { input.m_wDirHistory ^= 0x10; }, false},
      {"input m_nRepeatCountX", [&] { input.m_nRepeatCountX ^= 1; }, false},
      {"input m_nRepeatCountY", [&] { input.m_nRepeatCountY ^= 1; }, false},
      {"input m_nRepeatDelay", [&] { input.m_nRepeatDelay ^= 1; }, false},
      {"input m_nRepeatInterval", [&] { input.m_nRepeatInterval ^= 1; }, false},
      {"input m_bLatched", [&] { input.m_bLatched ^= 1; }, false},
  };
  const uint64_t before = HashPlayState();
  for (const cCase& c : cases) {
    c.toggle();
    EXPECT_EQ(c.hashed, HashPlayState() != before) << c.field;
    c.toggle();
    EXPECT_EQ(before, HashPlayState()) << c.field;
  }
  g_InputStates = savedInput;
}

}  // namespace

