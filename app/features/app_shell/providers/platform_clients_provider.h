#pragma once

// These cells live with the settings, which the General page reaches; the
// shell's screens name them here as before.

#include "features/settings/providers/platform_clients_provider.h"
