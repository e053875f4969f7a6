// Definitions of every kind that this converter half finishes generically.
package Definitions {
  abstract part def Component {
    /* A comment inside a definition body. */
    part def Bolt;
  }
  part def <'E-1'> Engine :> Component;
  private part def Hidden;
  attribute def Temperature;
  enum def Gear { enum park; enum drive; }
  item def Fuel;
  port def FuelPort;
  action def Drive;
  state def EngineStates;
  requirement def <'R-1'> MassRequirement {
    doc /* The mass shall stay below the limit. */
  }
  part def Engine;
}
part def TopLevel;
