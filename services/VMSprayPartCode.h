#pragma once

#include <QString>

#include <optional>

// The car-body parts a customer can have painted, named by the codes their part
// pages report: the picker, the order screen and the request all speak these codes.
enum class VMSprayPartCode {
    a,
    a1,
    a2, // front bumper: middle, right, left
    b,
    b1,
    b2, // rear bumper: middle, right, left
    i,
    h,
    g, // roof, boot lid, bonnet
    e1,
    f1,
    c1,
    j1,
    d1, // left side: front door, rear door, front wing, skirt, rear wing
    f2,
    e2,
    d2,
    j2,
    c2, // right side: rear door, front door, rear wing, skirt, front wing
    leftMirror,
    rightMirror,
    doorKnob,
    wholeCar,
};

// The code as the pages report it ("a1", "leftMirror").
QString sprayPartCodeText(VMSprayPartCode code);
// None for a text that names no part.
std::optional<VMSprayPartCode> sprayPartCodeFromText(const QString &text);
