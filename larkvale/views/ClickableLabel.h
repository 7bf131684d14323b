#pragma once
// The clickable label is shared with Larkmend's tables.
#include "platform/ClickableLabel.h"
