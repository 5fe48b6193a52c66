#include "CSignalCtrlMsg.h"
