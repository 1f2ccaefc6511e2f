// Every suite of the host application interface.
#pragma once

#include "host/basic.h"
#include "host/messages.h"
#include "host/result.h"
#include "host/suites_app.h"
#include "host/suites_art.h"
#include "host/suites_geometry.h"
#include "host/suites_text.h"
#include "host/suites_ui.h"
#include "host/suites_view.h"
#include "host/types.h"
