part def D { interface i : I connect e ::> a.b to f references c; flow of x [2] : X from a.b.c to d; message m of S from a to b; allocate a to b; }
