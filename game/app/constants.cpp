/*
 * Gives the static member CommonDefine::TAG its one out-of-class definition.
 */
#include "game/app/constants.h"

const TagDefine CommonDefine::TAG{};
