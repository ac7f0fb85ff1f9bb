// The communication library: the factory, the protocol interface and its exception.
#pragma once

#include "link/communication/communication_exception.h"
#include "link/communication/communication_factory.h"
#include "link/communication/communication_protocol.h"
