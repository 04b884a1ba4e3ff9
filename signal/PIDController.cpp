/*
 * Computes a limited control output from the error, its stored integral and a derivative. Each
 * update leaves its value, error and integral behind for the next one, so an instance should
 * follow a single signal. Calling init clears that history, whereas Reset only makes the next
 * update skip its derivative.
 */
#include "signal/PIDController.h"

#include "engine/data/TypeRegistry.h"
#include "signal/Exceptions.h"

namespace ambient {

AMBIENT_REGISTER_TYPE(PIDController, [](auto& t) {
    t.Field("PGain", &PIDController::PGain)
        .Field("IGain", &PIDController::IGain)
        .Field("DGain", &PIDController::DGain)
        .Field("outMin", &PIDController::outMin)
        .Field("outMax", &PIDController::outMax)
        .Field("ISat", &PIDController::ISat)
        .Field("DType", &PIDController::DType)
        .Field("valueLast", &PIDController::valueLast)
        .Field("errorLast", &PIDController::errorLast)
        .Field("iStored", &PIDController::iStored)
        .Field("fInitialized", &PIDController::fInitialized)
        .Field("value", &PIDController::value)
        .Field("debugVelocity", &PIDController::debugVelocity);
});

void PIDController::init(float initVal) {
    // Seeding valueLast as well makes the first debugVelocity measure the change from initVal.
    value = initVal;
    valueLast = initVal;
    errorLast = 0;
    iStored = 0;
    fInitialized = false;
}

void PIDController::Reset() {
    fInitialized = false;
}

float PIDController::UpdatePID(float dt, float currentValue, float targetValue) {
    if (dt <= epsilon) throw ArgumentOutOfRangeException("dt");
    const float error = targetValue - currentValue;
    iStored = iStored + error * dt;
    // Bounds the integral's share of the output: with the default ISat of 10 and IGain of 0.02 it
    // stays within ±0.2.
    if (iStored < -ISat)
        iStored = -ISat;
    else if (iStored > ISat)
        iStored = ISat;
    const float rate = (currentValue - valueLast) / dt;
    debugVelocity = rate;
    float derivative = 0;
    // The first update has no earlier error to compare with, so its derivative stays 0. The
    // velocity mode ignores target jumps; in the other mode a jump of 1 within 0.02 s gives a
    // derivative of 50.
    if (!fInitialized)
        fInitialized = true;
    else if (DType == DerivativeType::velocity)
        derivative = -rate;
    else
        derivative = (error - errorLast) / dt;
    valueLast = currentValue;
    errorLast = error;
    // Limiting the output afterwards does not touch iStored, which keeps integrating up to its own
    // bound.
    float output = PGain * error + IGain * iStored + DGain * derivative;
    if (output < outMin)
        output = outMin;
    else if (output > outMax)
        output = outMax;
    value = output;
    return output;
}

}  // namespace ambient
