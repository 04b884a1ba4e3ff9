/*
 * Queues text, boxes and images per runtime during a frame, then draws them in one pass through an
 * ImGui context of its own. The drawing calls append to the current runtime's OverlayQueue and
 * touch no GL. Overlay::Render swaps that queue into OverlayState, which runs the panels, turns
 * the commands into ImGui draw lists and submits those with its own program and buffers.
 * OverlayState is shared by the runtimes and rebuilt whenever the graphics context's generation
 * changes, so it is reached through Get() and needs a current context.
 */
#include "engine/render/Overlay.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <imgui.h>

#include "engine/render/GlInclude.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/scene/CurrentState.h"

namespace ambient {

namespace {

// One queued call. Text uses only the corner of rect, and a fontSize of 0 means the default size.
// The shared pointer keeps an image's texture object alive until the queue is drawn, even if the
// scene drops it in the meantime.
struct Command {
    enum class Kind { Text, Box, Image } kind;
    Rect rect;
    Color color;
    float fontSize;
    std::string text;
    std::shared_ptr<Texture> texture;
};

// Maps pixels from the top-left corner to clip space: on an 800 by 600 target, (0, 0) becomes (-1,
// 1) and (800, 600) becomes (1, -1). The attribute locations 0 to 2 must match the pointers set in
// BuildProgram.
constexpr const char* VERTEX = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_Size;
out vec2 v_uv;
out vec4 v_color;
void main() {
    // ImGui lays out from the top-left; our textures keep v = 0 at the bottom row.
    v_uv = vec2(a_uv.x, 1.0 - a_uv.y);
    v_color = a_color;
    gl_Position = vec4(a_position.x / u_Size.x * 2.0 - 1.0, 1.0 - a_position.y / u_Size.y * 2.0, 0.0, 1.0);
}
)";
// One program serves shapes and images alike, because ImGui points the vertices of plain shapes at
// a white texel of the font atlas.
constexpr const char* FRAGMENT = R"(#version 300 es
precision mediump float;
uniform sampler2D u_Texture;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() { fragColor = v_color * texture(u_Texture, v_uv); }
)";

ImU32 ToImColor(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// Everything tied to one graphics context: the ImGui context, the font atlas texture, the program
// and the buffers. Methods that call into ImGui select this context with Use() first, since
// another one may be current.
class OverlayState {
public:
    static OverlayState& Get() {
        static std::unique_ptr<OverlayState> state;
        // The replacement is constructed before reset destroys the old state, so for a moment two
        // ImGui contexts exist. The new object starts with no frame time and a draw call count of
        // 0.
        if (!state || state->_generation != GraphicsContext::CurrentGeneration())
            state.reset(new OverlayState());
        return *state;
    }
    ~OverlayState() {
        ImGui::DestroyContext(_imgui);
        // GL names belong to the context they were made in. After a generation change the same
        // numbers may name other objects in the new context, so they must not be deleted there.
        // The ImGui context is plain memory and goes either way.
        if (_generation != GraphicsContext::CurrentGeneration()) return;
        glDeleteProgram(_program);
        GLuint vao = _vao, buffers[2] = {_vbo, _ibo};
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(2, buffers);
    }

    // Holds the commands only while Overlay::Render runs; between renders they wait in the
    // runtime's queue.
    std::vector<Command> commands;
    int lastDrawCalls = 0;
    bool pointerOverPanel = false;

    // Zero, negative and NaN requests fail the comparison and give 13 pixels. TextSize and the
    // drawing code both use this, so measured and drawn text agree.
    float FontSize(float requested) const { return requested > 0 ? requested : 13.0f; }
    ImFont* Font() { return _font; }
    void Use() { ImGui::SetCurrentContext(_imgui); }

    // Runs one complete ImGui frame: input first, then NewFrame, panels, queued commands,
    // ImGui::Render and finally the GL submission. ImGui reads its input in NewFrame, so values
    // set later would only count in the next frame.
    void Render(RenderTexture& target, const std::function<void()>* panels, const Overlay::Pointer& pointer) {
        Use();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(static_cast<float>(target.Width()), static_cast<float>(target.Height()));
        const auto now = std::chrono::steady_clock::now();
        // ImGui requires a positive time step, hence the lower bound. The upper bound keeps a
        // pause from becoming one huge step: two seconds without a render count as 0.1. The first
        // frame has no predecessor and assumes 1/60.
        io.DeltaTime = _lastFrame
                           ? std::clamp(std::chrono::duration<float>(now - *_lastFrame).count(), 1e-4f, 0.1f)
                           : 1.0f / 60.0f;
        _lastFrame = now;
        // ImGui takes -FLT_MAX to mean that there is no mouse position. A default Pointer holds -1
        // on both axes and therefore hovers nothing.
        io.MousePos = ImVec2(pointer.x < 0 ? -FLT_MAX : pointer.x, pointer.y < 0 ? -FLT_MAX : pointer.y);
        for (int b = 0; b < 3; ++b) io.MouseDown[b] = pointer.buttons[b];
        io.MouseWheel = pointer.wheel;
        ImGui::NewFrame();
        // Panels may use widgets only between NewFrame and Render, which is why the callback is
        // stored and run here.
        if (panels && *panels) (*panels)();
        pointerOverPanel = io.WantCaptureMouse;
        // The foreground list is drawn above ImGui's windows, so queued commands cover the panels.
        // Among themselves they keep queue order, later ones on top.
        ImDrawList* dl = ImGui::GetForegroundDrawList();
        for (const Command& c : commands) {
            const ImVec2 a(c.rect.x, c.rect.y), b(c.rect.x + c.rect.width, c.rect.y + c.rect.height);
            switch (c.kind) {
                case Command::Kind::Text:
                    dl->AddText(_font, FontSize(c.fontSize), a, ToImColor(c.color), c.text.data(),
                                c.text.data() + c.text.size());
                    break;
                case Command::Kind::Box:
                    dl->AddRectFilled(a, b, ToImColor(c.color));
                    break;
                case Command::Kind::Image:
                    // Textures keep v = 0 at the bottom; the shader flips v, so ask for the top at v = 0.
                    dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(c.texture->NativeId())),
                                 a, b, ImVec2(0, 0), ImVec2(1, 1), ToImColor(c.color));
                    break;
            }
        }
        ImGui::Render();
        Draw(ImGui::GetDrawData(), target);
    }

private:
    // Needs a current GL context, since it uploads the font atlas and builds the program. The
    // caller's ImGui context, if there was one, is current again afterwards.
    OverlayState() {
        _generation = GraphicsContext::CurrentGeneration();
        IMGUI_CHECKVERSION();
        ImGuiContext* previous = ImGui::GetCurrentContext();
        _imgui = ImGui::CreateContext();
        ImGui::SetCurrentContext(_imgui);
        ImGuiIO& io = ImGui::GetIO();
        // Null file names stop ImGui from reading or writing its settings and log files in the
        // working directory.
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        _font = io.Fonts->AddFontDefault();
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        _fontTexture = Texture::FromPixels(
            w, h, std::span<const std::uint8_t>(pixels, static_cast<size_t>(w) * h * 4), "OverlayFont");
        // ImGui copies this id into the draw commands that use the font, and Draw casts it back to
        // a GL texture name. _fontTexture must therefore live as long as the atlas does.
        io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(_fontTexture->NativeId())));
        if (previous) ImGui::SetCurrentContext(previous);
        BuildProgram();
    }

    void BuildProgram() {
        auto compile = [](GLenum type, const char* src) {
            GLuint s = glCreateShader(type);
            glShaderSource(s, 1, &src, nullptr);
            glCompileShader(s);
            return s;
        };
        GLuint vs = compile(GL_VERTEX_SHADER, VERTEX), fs = compile(GL_FRAGMENT_SHADER, FRAGMENT);
        _program = glCreateProgram();
        glAttachShader(_program, vs);
        glAttachShader(_program, fs);
        glLinkProgram(_program);
        // A shader attached to a program is only marked for deletion here; it goes when the
        // program does.
        glDeleteShader(vs);
        glDeleteShader(fs);
        _sizeLocation = glGetUniformLocation(_program, "u_Size");
        // Uniforms are written to the program in use, so this must come before the sampler is set.
        // Unit 0 matches the unit that Draw activates.
        glUseProgram(_program);
        glUniform1i(glGetUniformLocation(_program, "u_Texture"), 0);
        GLuint vao = 0, buffers[2] = {0, 0};
        glGenVertexArrays(1, &vao);
        glGenBuffers(2, buffers);
        _vao = vao;
        _vbo = buffers[0];
        _ibo = buffers[1];
        glBindVertexArray(_vao);
        // Each attribute pointer remembers the array buffer bound when it is set, and the vertex
        // array remembers the element buffer. Draw refills these same buffers, so the layout is
        // described only once.
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
        const GLsizei stride = sizeof(ImDrawVert);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
        glEnableVertexAttribArray(2);
        // Colors are four packed bytes; normalizing turns 255 into 1.0 for the shader.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
        glBindVertexArray(0);
    }

    // Submits ImGui's lists to the target. The counter is reset before the early return, so a
    // frame without lists reports 0 draw calls.
    void Draw(const ImDrawData* data, RenderTexture& target) {
        lastDrawCalls = 0;
        if (!data || data->CmdListsCount == 0) return;
        target.Bind();
        glUseProgram(_program);
        glUniform2f(_sizeLocation, static_cast<float>(target.Width()), static_cast<float>(target.Height()));
        glEnable(GL_BLEND);
        // Alpha has its own factors so that an opaque target stays opaque: a half-transparent box
        // over alpha 1 gives 0.5 + 1 * 0.5 = 1, where the color factors would give 0.25 + 0.5 =
        // 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_SCISSOR_TEST);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);  // not part of the vertex array's state
        const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
        for (int n = 0; n < data->CmdListsCount; ++n) {
            const ImDrawList* list = data->CmdLists[n];
            // Indices count from the start of their own list, so each list replaces the contents
            // of both buffers before its commands are drawn.
            glBufferData(GL_ARRAY_BUFFER, list->VtxBuffer.Size * static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                         list->VtxBuffer.Data, GL_STREAM_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         list->IdxBuffer.Size * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                         list->IdxBuffer.Data, GL_STREAM_DRAW);
            for (const ImDrawCmd& cmd : list->CmdBuffer) {
                if (cmd.UserCallback) continue;
                const ImVec4 clip = cmd.ClipRect;
                // Skips empty clip rectangles, which draw nothing; a negative width or height
                // would make glScissor raise an error.
                if (clip.z <= clip.x || clip.w <= clip.y) continue;
                // ImGui measures from the top and GL from the bottom. On a target 600 high, a clip
                // from y 100 to 150 becomes a scissor starting at 450 with height 50.
                glScissor(static_cast<GLint>(clip.x), static_cast<GLint>(target.Height() - clip.w),
                          static_cast<GLsizei>(clip.z - clip.x), static_cast<GLsizei>(clip.w - clip.y));
                glBindTexture(GL_TEXTURE_2D,
                              static_cast<GLuint>(reinterpret_cast<uintptr_t>(cmd.GetTexID())));
                glDrawElementsBaseVertexIfAvailable(cmd, indexType);
                ++lastDrawCalls;
            }
        }
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
    }

    // IdxOffset counts indices while GL wants bytes into the bound element buffer: offset 6 with
    // two-byte indices is byte 12.
    static void glDrawElementsBaseVertexIfAvailable(const ImDrawCmd& cmd, GLenum indexType) {
        // ES 3.0 has no base-vertex draws; ImGui keeps VtxOffset 0 unless told it may use them.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.IdxOffset) * sizeof(ImDrawIdx)));
    }

    int _generation = 0;
    std::optional<std::chrono::steady_clock::time_point> _lastFrame;
    ImGuiContext* _imgui = nullptr;
    ImFont* _font = nullptr;
    std::shared_ptr<Texture> _fontTexture;
    GLuint _program = 0, _vao = 0, _vbo = 0, _ibo = 0;
    GLint _sizeLocation = -1;
};

// What scene code drew this frame belongs to its runtime; the GL side above is the context's.
struct OverlayQueue {
    std::vector<Command> commands;
    std::function<void()> panels;
    Overlay::Pointer pointer;
};
// The queue of whichever runtime is current, so runtimes do not draw each other's commands.
std::vector<Command>& Queue() {
    return CurrentState<OverlayQueue>().commands;
}

}  // namespace

// Copies the characters, because the view may be gone by the time the frame is drawn.
void Overlay::Text(const Vector2& topLeft, std::string_view text, const Color& color, float fontSize) {
    Queue().push_back(
        {Command::Kind::Text, Rect(topLeft.x, topLeft.y, 0, 0), color, fontSize, std::string(text), nullptr});
}

void Overlay::Box(const Rect& rect, const Color& color) {
    Queue().push_back({Command::Kind::Box, rect, color, 0, {}, nullptr});
}

void Overlay::Image(const std::shared_ptr<Texture>& texture, const Rect& rect, const Color& tint) {
    // Render dereferences the texture of an image command without checking, so a null one must not
    // enter the queue.
    if (!texture) return;
    Queue().push_back({Command::Kind::Image, rect, tint, 0, {}, texture});
}

// Measures without wrapping: the width limit is huge and the wrap width 0. It may be called while
// another ImGui context is in use, so that one is put back afterwards.
Vector2 Overlay::TextSize(std::string_view text, float fontSize) {
    OverlayState& s = OverlayState::Get();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    s.Use();
    const ImVec2 size =
        s.Font()->CalcTextSizeA(s.FontSize(fontSize), 1e9f, 0, text.data(), text.data() + text.size());
    ImGui::SetCurrentContext(previous);
    return Vector2(size.x, size.y);
}

bool Overlay::HasContent() {
    const OverlayQueue& q = CurrentState<OverlayQueue>();
    return !q.commands.empty() || q.panels;
}

void Overlay::SetPanels(std::function<void()> build) {
    CurrentState<OverlayQueue>().panels = std::move(build);
}

void Overlay::SetPointer(const Pointer& pointer) {
    CurrentState<OverlayQueue>().pointer = pointer;
}

// Testing for panels first avoids creating the GL side just to answer false. The flag itself dates
// from the last render.
bool Overlay::PointerOverPanel() {
    return CurrentState<OverlayQueue>().panels && OverlayState::Get().pointerOverPanel;
}

void Overlay::Render(RenderTexture& target) {
    OverlayQueue& q = CurrentState<OverlayQueue>();
    if (q.commands.empty() && !q.panels) return;
    OverlayState& s = OverlayState::Get();
    // The swap empties the queue before panels run, so anything they queue waits for the next
    // render. The queue receives the vector cleared last time, with its capacity.
    s.commands.swap(q.commands);
    s.Render(target, &q.panels, q.pointer);
    // Wheel movement is a one-time step: left in place it would scroll again at every render until
    // the next SetPointer. Position and buttons are states and persist.
    q.pointer.wheel = 0;
    s.commands.clear();
}

int Overlay::LastDrawCalls() {
    return OverlayState::Get().lastDrawCalls;
}

}  // namespace ambient
