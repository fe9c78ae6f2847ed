/*
 * Reaches the running application's Bluetooth findings by down-casting the registered application
 * object, throwing when there is none.
 */
#include "BluetoothFindings.h"

#include "runtime/Exceptions.h"
#include "ui/Application.h"

const BluetoothFindings& BluetoothFindings::Current()
{
    Application* current = Application::Current();
    if (!current) throw NilObjectException();
    const auto* findings = dynamic_cast<const BluetoothFindings*>(current);
    if (!findings) throw IllegalCastException();
    return *findings;
}
