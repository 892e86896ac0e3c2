#include "platform.h"
#include "map/view.h"
#include "track/track.h"
#include "platform/user/window.h"
#include "shell/ZELKMAP.h"
#include <QWidget>
#include <cmath>
