/*
 * Registers the test records with the type registry, pairing each JSON key or method name with a
 * member pointer. The strings are what documents and error paths use, so changing one changes the
 * accepted text, not just a label. Nested types such as Wind and Report are registered in their
 * own right and reached through the fields that hold them.
 */
#include "TestTypes.h"

#include "engine/data/TypeRegistry.h"

namespace ambient::testdata {

AMBIENT_REGISTER_TYPE(Wind, [](auto& t) {
    t.Field("windSpeedDegrees", &Wind::windSpeedDegrees);
    t.Field("windSpeedValue", &Wind::windSpeedValue);
    t.Field("label", &Wind::label);
});

AMBIENT_REGISTER_TYPE(Report, [](auto& t) {
    t.Field("wind", &Report::wind);
    t.Field("code", &Report::code);
});

AMBIENT_REGISTER_TYPE(Sample, [](auto& t) {
    t.Field("lux", &Sample::lux)
        .Field("precise", &Sample::precise)
        .Field("temperatureValue", &Sample::temperatureValue)
        .Field("sceneId", &Sample::sceneId)
        .Field("level", &Sample::level)
        .Field("count", &Sample::count)
        .Field("presence", &Sample::presence)
        .Field("weatherIcon", &Sample::weatherIcon)
        .Field("mode", &Sample::mode)
        .Field("depth", &Sample::depth)
        .Field("flags", &Sample::flags)
        .Field("names", &Sample::names)
        .Field("gusts", &Sample::gusts)
        .Field("weatherRaw", &Sample::weatherRaw)
        .Field("_hidden", &Sample::_hidden);
});

AMBIENT_REGISTER_TYPE(Receiver, [](auto& t) {
    t.Field("_weight", &Receiver::_weight);
    t.Method("UpdateData", &Receiver::UpdateData);
    t.Method("Rename", &Receiver::Rename);
});

AMBIENT_REGISTER_TYPE(DerivedReceiver, [](auto& t) {
    // The template keyword is required because the type of t depends on the generic lambda, and
    // without it < would be parsed as less-than.
    t.template Base<Receiver>();
    t.Field("extra", &DerivedReceiver::extra);
    t.Method("Reset", &DerivedReceiver::Reset);
});

}  // namespace ambient::testdata
