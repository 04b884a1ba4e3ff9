/*
 * Registers the component types of each module compiled into the binary, once per process. The
 * preprocessor block settles the module list at build time: a module that passes its test gets its
 * header included and an AMBIENT_REGISTER_ macro, and that macro later switches on its call in
 * RegisterEveryModule. Host and radar types have no such switch and are part of every build.
 * RegisterAllModules is the only way in from outside and guards the list with a once flag.
 */
#include "app/capi/AmbientModules.h"

#include <mutex>

#include "host/HostTypes.h"
#include "radar/RadarTypes.h"

// Each module that is built defines AMBIENT_WITH_<MODULE> (see CMakeLists.txt).
#if defined(AMBIENT_WITH_RENDER) && __has_include("engine/render/RenderTypes.h")
#include "engine/render/RenderTypes.h"
// Set only when the build asks for the module and its header can be found. With the flag on but
// the header absent, the module drops out without a compile error, and the call below drops out
// with it.
#define AMBIENT_REGISTER_RENDER 1
#endif
#if defined(AMBIENT_WITH_SIGNAL) && __has_include("signal/SignalTypes.h")
#include "signal/SignalTypes.h"
#define AMBIENT_REGISTER_SIGNAL 1
#endif
#if defined(AMBIENT_WITH_BOIDS) && __has_include("boids/BoidsTypes.h")
#include "boids/BoidsTypes.h"
#define AMBIENT_REGISTER_BOIDS 1
#endif
#if defined(AMBIENT_WITH_MAPS) && __has_include("maps/MapsTypes.h")
#include "maps/MapsTypes.h"
#define AMBIENT_REGISTER_MAPS 1
#endif
#if defined(AMBIENT_WITH_RADAR_MOTION) && __has_include("radar/motion/RadarMotionTypes.h")
#include "radar/motion/RadarMotionTypes.h"
#define AMBIENT_REGISTER_RADAR_MOTION 1
#endif
#if defined(AMBIENT_WITH_KOI) && __has_include("scenes/koi/KoiTypes.h")
#include "scenes/koi/KoiTypes.h"
#define AMBIENT_REGISTER_KOI 1
#endif
#if defined(AMBIENT_WITH_BUTTERFLIES) && __has_include("scenes/butterflies/ButterfliesTypes.h")
#include "scenes/butterflies/ButterfliesTypes.h"
#define AMBIENT_REGISTER_BUTTERFLIES 1
#endif
#if defined(AMBIENT_WITH_PAINTING) && __has_include("scenes/painting/PaintingTypes.h")
#include "scenes/painting/PaintingTypes.h"
#define AMBIENT_REGISTER_PAINTING 1
#endif
#if defined(AMBIENT_WITH_TILES) && __has_include("scenes/tiles/TilesTypes.h")
#include "scenes/tiles/TilesTypes.h"
#define AMBIENT_REGISTER_TILES 1
#endif
#if defined(AMBIENT_WITH_EFFECTS) && __has_include("scenes/effects/EffectsTypes.h")
#include "scenes/effects/EffectsTypes.h"
#define AMBIENT_REGISTER_EFFECTS 1
#endif

namespace ambient {

namespace {
void RegisterEveryModule() {
#ifdef AMBIENT_REGISTER_RENDER
    RegisterRenderTypes();
#endif
    RegisterHostTypes();
    RegisterRadarTypes();
#ifdef AMBIENT_REGISTER_SIGNAL
    RegisterSignalTypes();
#endif
#ifdef AMBIENT_REGISTER_BOIDS
    RegisterBoidsTypes();
#endif
#ifdef AMBIENT_REGISTER_MAPS
    RegisterMapsTypes();
#endif
#ifdef AMBIENT_REGISTER_RADAR_MOTION
    RegisterRadarMotionTypes();
#endif
#ifdef AMBIENT_REGISTER_KOI
    RegisterKoiTypes();
#endif
#ifdef AMBIENT_REGISTER_BUTTERFLIES
    RegisterButterfliesTypes();
#endif
#ifdef AMBIENT_REGISTER_PAINTING
    RegisterPaintingTypes();
#endif
#ifdef AMBIENT_REGISTER_TILES
    RegisterTilesTypes();
#endif
#ifdef AMBIENT_REGISTER_EFFECTS
    RegisterEffectsTypes();
#endif
}
}  // namespace

void RegisterAllModules() {
    // Hosts may create runtimes from several threads at once: registration runs once, and the others
    // wait for it to finish.
    static std::once_flag once;
    // Later calls return without registering again. If a registration throws, the exception
    // reaches the caller and the flag stays unset, so the next call runs the whole list from the
    // start.
    std::call_once(once, RegisterEveryModule);
}

}  // namespace ambient
