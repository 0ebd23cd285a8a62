// The process's count of GDI objects, for tests that show a drawing path leaks none.
#pragma once

namespace test {

// GDI objects alive in this process. Wine answers GetGuiResources with 0; there the objects are
// counted by asking GetObjectType about every entry of the process's handle table, which a
// handle of index alone (high word 0) reaches.
long GdiObjects();

} // namespace test
