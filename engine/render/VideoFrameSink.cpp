#include "engine/render/VideoFrameSink.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"

extern char** environ;

namespace ambient {

namespace {
// Writes everything, reporting a closed pipe as an error instead of letting SIGPIPE end the
// process (the signal is blocked for this thread during the write and drained afterwards).
bool WriteAll(int fd, const std::uint8_t* data, size_t size) {
    sigset_t pipeSet, old;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
    bool ok = true;
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    if (!ok && errno == EPIPE) {
        const timespec zero{0, 0};
        sigtimedwait(&pipeSet, nullptr, &zero);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return ok;
}
}  // namespace

VideoFrameSink::VideoFrameSink(std::string path, int framesPerSecond)
    : _path(std::move(path)), _fps(framesPerSecond > 0 ? framesPerSecond : 30) {}

VideoFrameSink::~VideoFrameSink() {
    try {
        Finish();
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
}

void VideoFrameSink::Start(int width, int height, RowOrder order) {
    _width = width;
    _height = height;
    _order = order;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::string rate = std::to_string(_fps);
    // An argument list, not a shell line: the output path is passed as it is.
    // An argument list, not a shell line: the output path reaches ffmpeg as it is.
    std::string out = _path;
    if (!out.empty() && out[0] == '-') out = "./" + out;  // not to be read as an option
    std::vector<std::string> args = {
        "ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgba", "-s",
        size, "-r", rate, "-i", "pipe:0", "-vf",
        // Frames as GL reads them are turned over here, off the frame thread.
        std::string(order == RowOrder::BottomUp ? "vflip," : "") + "pad=ceil(iw/2)*2:ceil(ih/2)*2", "-c:v",
        "libx264", "-preset", "veryfast", "-crf", "18", "-pix_fmt", "yuv420p", out};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    if (rc != 0) {
        ::close(fds[1]);
        _failed = true;
        throw std::runtime_error(std::string("cannot start ffmpeg: ") + std::strerror(rc));
    }
    _pid = pid;
    _pipe = fds[1];
}

void VideoFrameSink::Write(std::span<const std::uint8_t> rgba, int width, int height, RowOrder order) {
    if (_failed) return;
    if (_pipe < 0) Start(width, height, order);
    if (width != _width || height != _height || order != _order)
        throw std::invalid_argument("video frames must keep the size and row order of the first frame");
    if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        throw std::invalid_argument("video frame pixel data does not match its size");
    if (!WriteAll(_pipe, rgba.data(), rgba.size())) {
        _failed = true;
        throw std::runtime_error("ffmpeg stopped taking frames for " + _path);
    }
}

void VideoFrameSink::Finish() {
    if (_pipe >= 0) {
        ::close(_pipe);
        _pipe = -1;
    }
    if (_pid > 0) {
        int status = 0;
        while (waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
        }
        _pid = -1;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw std::runtime_error("ffmpeg failed to write " + _path);
    }
}

}  // namespace ambient
