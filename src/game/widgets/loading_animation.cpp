#include "game/widgets/loading_animation.h"

#include "engine/object.h"

namespace quibbo {

// A turn about -z is a negative turn about z, the engine's counter-clockwise axis.
void LoadingAnimation::LateUpdate() { GetObject().SetLocalRotationZ(GetObject().LocalRotationZ() - angle); }

}  // namespace quibbo
