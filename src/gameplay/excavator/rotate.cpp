/*
 * Turns its object every frame, scaled by frame time so the spin rate is independent of the frame
 * rate.
 */
#include "gameplay/excavator/rotate.h"

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"

namespace dh {

void Rotate::Update() { GetTransform()->Rotate(eulerAngles * speed * Time::DeltaTime()); }

}  // namespace dh
