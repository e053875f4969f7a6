// One unit of a vehicle model that uses most kinds of element of the
// notation (packages, imports, aliases, definitions and usages of every
// common kind, ports, interfaces, connections, flows, actions, states,
// calculations, constraints, requirements, allocations, use cases, views,
// metadata, comments and expressions).  "_N" stands for the unit's number, so
// that units can be joined into a model of any size.
#pragma once

namespace ombsysml::bench {

// Holds the text of one model package as a raw string constant that takes no part in the parse
// itself. The bench's makeModel copies it again and again until the wanted size is reached, and in
// each copy turns every "_N" into an underscore and the copy's number. In copy 12, Vehicle_N
// becomes Vehicle_12 and FuelPort_N becomes FuelPort_12, so definitions and their uses still match
// inside the copy. The joined text then goes to Document, and the bench ends with status 1 when a
// measured parse counts a syntax error.
inline constexpr const char* kModelUnit = R"SYSML(package Vehicle_N {
  doc /* A vehicle model with its parts, ports, behaviour and requirements. */
  private import ScalarValues::*;
  import ISQ::MassValue;
  alias Mass_N for ISQ::MassValue;

  attribute def Temperature_N :> ScalarValues::Real;
  enum def Gear_N { enum park; enum reverse; enum neutral; enum drive; }
  item def Fuel_N { attribute octane : Integer; }

  port def FuelPort_N {
    in item fuelIn : Fuel_N;
    out attribute pressure : Real;
  }
  port def DrivePort_N { out attribute torque : Real; }

  interface def FuelInterface_N {
    end supplier : FuelPort_N;
    end consumer : ~FuelPort_N;
  }

  abstract part def Component_N {
    attribute mass : Real [1] = 10.0;
    attribute serial : String;
  }

  part def Engine_N :> Component_N {
    attribute power : Real [0..1] = 150 * 1.2;
    attribute temperature : Temperature_N;
    port fuel : ~FuelPort_N;
    port drive : DrivePort_N;
    perform action generateTorque;
    exhibit state engineStates : EngineStates_N;
  }

  part def Tank_N :> Component_N {
    attribute capacity : Real = 60.0;
    port fuelOut : FuelPort_N;
  }

  part def Wheel_N { attribute radius : Real = 0.35; ref part hub : Component_N; }

  part def Vehicle_N {
    attribute totalMass : Real = engine.mass + tank.mass + sum(wheels.mass);
    attribute gear : Gear_N = Gear_N::park;
    part engine : Engine_N;
    part tank : Tank_N;
    part wheels : Wheel_N [4] ordered;
    connect tank.fuelOut to engine.fuel;
    interface fuelLine : FuelInterface_N connect supplier ::> tank.fuelOut to consumer ::> engine.fuel;
    flow of Fuel_N from tank.fuelOut.fuelIn to engine.fuel.fuelIn;
  }

  action def Drive_N {
    in attribute speed : Real;
    out attribute distance : Real;
    first start;
    then action accelerate { in attribute target : Real = speed * 2; }
    then action cruise;
    then done;
  }

  action def Refuel_N {
    in amount : Real; out level : Real;
    action open;
    action pump { in attribute rate : Real; }
    first open then pump;
    if amount > 10 { } else { }
  }

  state def EngineStates_N {
    entry; then off;
    state off;
    state starting { entry action ignite; do action crank; exit action settle; }
    state on;
    transition offToStarting first off accept StartSignal_N then starting;
    transition startingToOn first starting then on;
    transition onToOff first on accept StopSignal_N then off;
  }

  attribute def StartSignal_N;
  attribute def StopSignal_N;

  calc def FuelEconomy_N { in distance : Real; in fuel : Real; return : Real; distance / fuel }

  constraint def MassLimit_N { in mass : Real; in limit : Real; mass <= limit }

  requirement def MassRequirement_N {
    doc /* The total mass shall stay below the limit. */
    subject vehicle : Vehicle_N;
    attribute massLimit : Real;
    require constraint { vehicle.totalMass <= massLimit }
  }

  requirement def <'R-N'> RangeRequirement_N {
    subject vehicle : Vehicle_N;
    assume constraint { vehicle.tank.capacity > 0 }
    require constraint { FuelEconomy_N(500, vehicle.tank.capacity) >= 8.5 and vehicle.gear == Gear_N::drive or true }
  }

  part vehicle_N : Vehicle_N {
    attribute :>> totalMass = 1500;
    part :>> engine { attribute :>> power = 200; }
    perform action drive : Drive_N;
    exhibit state states : EngineStates_N;
  }

  requirement massReq_N : MassRequirement_N { subject vehicle = vehicle_N; attribute :>> massLimit = 2000; }
  satisfy massReq_N by vehicle_N;

  allocation def Allocate_N { end logical : Component_N; end physical : Component_N; }
  allocate Drive_N to vehicle_N.engine;

  use case def Commute_N { subject driver : Vehicle_N; objective { doc /* Reach work. */ } }
  view def Overview_N { filter @Safety; render asTree; }
  viewpoint def Safety_N { frame concern c; }
  metadata def Safety { attribute isCritical : Boolean; }

  occurrence def Trip_N { attribute length : Real = 3.5e2; }
  comment about Vehicle_N /* Vehicles carry wheels. */
}
)SYSML";

}  // namespace ombsysml::bench
