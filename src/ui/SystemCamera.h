#pragma once
#include "ui/Seams.h"

namespace Seams {

// The system's default camera through Qt Multimedia: what createCamera makes unless a
// test has put another in its place.
Camera* systemCamera(QObject* parent);

} // namespace Seams
