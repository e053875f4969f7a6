// Packages, imports, aliases and annotations.
package Vehicles {
  doc /* The vehicles of the fleet. */
  import ISQ::*;
  private import SI::kg;
  alias Car for Vehicles::Vehicle;
  /* A comment in the package body. */
  comment Note /* A named comment. */
  package Inner {
    public import Vehicles::*;
    part def Wheel;
  }
  package 'Spare Parts' {
    alias <s> Spare for Inner::Wheel;
  }
}
import Vehicles::*;
package Fleet;
