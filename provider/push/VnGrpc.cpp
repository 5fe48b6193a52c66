#include "VnGrpc.h"
