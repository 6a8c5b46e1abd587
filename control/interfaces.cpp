// Out-of-line destructors: they anchor each interface's table of virtual operations here.
#include "control/iscd_control.h"
#include "control/itvr_custom_builder.h"

ISCDConfigControl::~ISCDConfigControl() = default;
ISCDConfigBuild::~ISCDConfigBuild() = default;
ISCDConfigQuery::~ISCDConfigQuery() = default;
ISCDConfigEdit::~ISCDConfigEdit() = default;
ISCDSolve::~ISCDSolve() = default;
ISCDControl::~ISCDControl() = default;
ITVRCustomBuilder::~ITVRCustomBuilder() = default;
