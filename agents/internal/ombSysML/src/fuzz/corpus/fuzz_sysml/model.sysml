package P {
  import ISQ::*;
  part def Vehicle :> Base {
    attribute mass : Real [0..*] ordered nonunique = 1.5;
    part engine : Engine;
    port p : ~FuelPort;
    perform action drive;
    connect a.b to c.d;
  }
  action def A { first start; then action x; accept s : Sig via p; send y to q; if a > 1 { } else { } decide; if x then done; else other; }
  state def S { entry; then off; state off; state on; transition first off accept Sig then on; }
  requirement def R { subject v : Vehicle; require constraint { mass <= 100 } }
  calc def C { in x : Real; return r : Real; x * 2 + (3 ** 2) }
  view def V { render asTree; filter @Safety; }
}
