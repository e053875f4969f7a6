// A small car: an engine fed by a tank, for a first SysML v2 import.
package Demo {
  port def FuelPort { out attribute rate : Real; }
  part def Engine { attribute power : Real; port fuelIn : ~FuelPort; }
  part def Tank { attribute capacity : Real = 60.0; port fuelOut : FuelPort; }
  part def Car {
    part engine : Engine;
    part tank : Tank;
    connect tank.fuelOut to engine.fuelIn;
  }
}
