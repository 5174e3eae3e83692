/*
 * Instantiates STweenBase for the four value types its header declares extern.
 */
#include "game/tween/stween_base.h"

template class STweenBase<float>;
template class STweenBase<engine::Vector2>;
template class STweenBase<engine::Vector3>;
template class STweenBase<engine::Color>;
