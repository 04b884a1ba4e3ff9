// The inspector's editors work on every field the registry holds, an edit goes through the
// component's edit hook, and Save puts exactly the edited fields back into a package folder.
#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/authoring/AuthoringPanels.h"
#include "app/authoring/FieldEditor.h"
#include "app/authoring/SceneFileWriter.h"
#include "app/capi/AmbientModules.h"
#include "engine/core/Log.h"
#include "engine/data/JsonMapper.h"
#include "engine/data/TypeInfo.h"
#include "engine/scene/Application.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"

using namespace ambient;
using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

// An ImGui frame with no renderer behind it: widgets lay out and draw into lists nobody shows.
class OffscreenFrame {
public:
    OffscreenFrame() {
        _context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1280, 720);
        io.DeltaTime = 1.0f / 60.0f;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        ImGui::NewFrame();
        ImGui::Begin("fields");
    }
    ~OffscreenFrame() {
        ImGui::End();
        ImGui::Render();
        ImGui::DestroyContext(_context);
    }

private:
    ImGuiContext* _context;
};

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

}  // namespace

TEST(AuthoringFields, EveryFieldOfEveryComponentHasAnEditorThatWritesBackWhatItShows) {
    Log::SetStderrEnabled(false);
    RegisterAllModules();
    Runtime rt;
    SceneObject* holder = rt.CreateTemplate("Holder");
    OffscreenFrame frame;
    std::map<FieldKind, int> kinds;
    int fields = 0;
    for (const std::string& name : ComponentRegistry::Instance().Names()) {
        const ComponentType* type = ComponentRegistry::Instance().Find(name);
        if (!type->create || !type->info) continue;
        Component* c = holder->AddComponent(type->create());
        void* self = type->self(*c);
        for (const auto& field : type->info->Fields()) {
            SCOPED_TRACE(name + "." + field->Name());
            ++fields;
            ++kinds[field->Kind()];
            // Drawn without input: no edit comes back.
            EXPECT_FALSE(FieldEditor::Edit(*field, self).has_value());
            if (!FieldEditor::Editable(*field)) continue;
            // What the editor shows is what it would write: the field takes it back unchanged.
            const Json shown = FieldEditor::Value(*field, self);
            if (shown.is_null())
                continue;  // a number with no JSON form (an unbounded radius) is shown, not edited
            EXPECT_NO_THROW(FieldEditor::Apply(*type->info, *field, self, shown));
            EXPECT_EQ(FieldEditor::Value(*field, self), shown);
        }
    }
    EXPECT_GT(fields, 300);
    // The table met every kind of field the scenes use (records appear inside lists and assets).
    for (FieldKind k :
         {FieldKind::Number, FieldKind::Integer, FieldKind::Bool, FieldKind::Text, FieldKind::Enum,
          FieldKind::Value, FieldKind::Curve, FieldKind::Gradient, FieldKind::Reference, FieldKind::List})
        EXPECT_GT(kinds[k], 0) << "no registered field of kind " << static_cast<int>(k);
    Log::SetStderrEnabled(true);
}

// One object holding one registered component made by its name, in a current runtime.
class OneComponent : public ::testing::Test {
protected:
    void Make(const std::string& object, const std::string& component) {
        RegisterAllModules();
        o = rt.CreateObject(object);
        type = ComponentRegistry::Instance().Find(component);
        ASSERT_NE(type, nullptr) << component;
        c = o->AddComponent(type->create());
    }
    Runtime rt;
    Runtime::CurrentScope current{rt};
    SceneObject* o = nullptr;
    const ComponentType* type = nullptr;
    Component* c = nullptr;
};

TEST_F(OneComponent, AnEditRunsTheEditHookAndARefusedOneChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(Make("Limiter", "FrameRateLimiter"));
    Component* limiter = c;
    AuthoringPanels inspector;
    const FieldInfo& on = *type->info->FindField("_limitFrameRate");
    const FieldInfo& rate = *type->info->FindField("_maxFrameRate");

    ASSERT_TRUE(inspector.SetField(*o, *limiter, on, true));
    ASSERT_TRUE(inspector.SetField(*o, *limiter, rate, 24));
    EXPECT_EQ(Application::TargetFrameRate(), 24) << "the edit hook did not run";

    std::string error;
    EXPECT_FALSE(inspector.SetField(*o, *limiter, rate, "fast", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(FieldEditor::Value(rate, type->self(*limiter)), 24);

    ASSERT_TRUE(inspector.SetField(*o, *limiter, rate, 30));
    // Each field once, with its latest value.
    const Json edits = Json::parse(inspector.EditsJson());
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(edits[1], (Json{{"object", "Limiter"},
                              {"component", "FrameRateLimiter"},
                              {"field", "_maxFrameRate"},
                              {"value", 30}}));
}

TEST_F(OneComponent, ASharedRecordIsEditedInPlaceForEveryHolder) {
    ASSERT_NO_FATAL_FAILURE(Make("Kohaku", "FishMovement"));
    Component* fish = c;
    FromJsonOverwrite(R"({"_settings": {"WanderSpeed": 1.5}})", type->self(*fish), *type->info);
    const FieldInfo& settings = *type->info->FindField("_settings");
    const SharedRecordView shared = settings.Shared(type->self(*fish));
    ASSERT_NE(shared.record, nullptr);
    const FieldInfo& wander = *shared.type->FindField("WanderSpeed");

    AuthoringPanels inspector;
    ASSERT_TRUE(inspector.SetSharedField(*o, *fish, settings, wander, 2.5));
    EXPECT_EQ(FieldEditor::Value(wander, shared.record), 2.5);
    const Json edits = Json::parse(inspector.EditsJson());
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0], (Json{{"object", "Kohaku"},
                              {"component", "FishMovement"},
                              {"field", "_settings"},
                              {"member", "WanderSpeed"},
                              {"value", 2.5}}));
}

TEST(AuthoringSave, OnlyTheEditedFieldsChangeInTheFolder) {
    const fs::path folder = fs::path(SCRATCH_DIR) / "inspector-save";
    fs::remove_all(folder);
    fs::copy(KOI_FOLDER, folder, fs::copy_options::recursive);
    const std::string scene = "scenes/Koi.json", kohaku = "templates/kohaku.json";
    const std::string sceneBefore = Read(folder / scene), kohakuBefore = Read(folder / kohaku);

    const Json edits = Json::parse(R"json([
        {"object": "Fish Spawner", "component": "FishSpawner", "field": "_spawnFadeDuration", "value": 0.75},
        {"object": "Kohaku(Clone)", "component": "FishMovement", "field": "_root", "value": "Kohaku"
},
        {"object": "Fish Spawner", "component": "Camera", "field": "_depth", "value": 1},
        {"object": "Nobody", "component": "FishSpawner", "field": "_spawnFadeDuration", "value": 1},
        {"object": "Kohaku(Clone)", "component": "FishMovement", "field": "_settings", "member": "WanderSpeed", "value": 0.125}
    ])json");
    const std::string record = "records/koi-movement.json";
    const std::string recordBefore = Read(folder / record);
    const SceneFileWriter::Result r = SceneFileWriter::Write(folder, edits);
    EXPECT_EQ(r.written, 2);
    ASSERT_EQ(r.files, (std::vector<std::string>{record, scene}));
    EXPECT_EQ(r.skipped.size(), 2u);  // no such component there; no such object
    EXPECT_EQ(Read(folder / kohaku), kohakuBefore) << "an unchanged value rewrote its file";

    const auto before = Lines(sceneBefore), after = Lines(Read(folder / scene));
    ASSERT_EQ(before.size(), after.size()) << "the file's layout changed";
    std::vector<std::string> changed;
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i]) changed.push_back(before[i] + "  =>  " + after[i]);
    ASSERT_EQ(changed.size(), 1u) << ::testing::PrintToString(changed);
    EXPECT_NE(changed[0].find("\"_spawnFadeDuration\": 0.75"), std::string::npos) << changed[0];
    // The fish's shared tuning went into the package's record file, which the template names.
    const auto recordAfter = Lines(Read(folder / record));
    EXPECT_NE(Read(folder / record).find("\"WanderSpeed\": 0.125"), std::string::npos);
    EXPECT_EQ(recordAfter.size(), Lines(recordBefore).size());
    fs::remove_all(folder);
}

// The panels lay out with content in an ImGui frame without a renderer (a panel that draws only its
// frame once hid a plot one pixel wide).
TEST(AuthoringPanelsLayout, EveryPanelDrawsItsContent) {
    RegisterAllModules();
    Runtime rt;
    Runtime::CurrentScope current(rt);
    rt.CreateObject("Limiter");
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1920, 1080);
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    AuthoringPanels inspector;
    ASSERT_TRUE(inspector.Select(rt, "Limiter"));
    std::map<std::string, int> vertices;
    for (int frame = 0; frame < 3; ++frame) {
        ImGui::NewFrame();
        inspector.Build(rt);
        ImGui::Render();
        const ImDrawData* data = ImGui::GetDrawData();
        for (int i = 0; i < data->CmdListsCount; ++i)
            vertices[data->CmdLists[i]->_OwnerName ? data->CmdLists[i]->_OwnerName : "?"] =
                data->CmdLists[i]->VtxBuffer.Size;
    }
    // Each panel holds more than its frame and title (a few dozen vertices): text, widgets, the grid.
    for (const char* panel : {"Scene", "Inspector", "Radar", "Frames"})
        EXPECT_GT(vertices[panel], 100) << panel;
    ImGui::DestroyContext(context);
}
