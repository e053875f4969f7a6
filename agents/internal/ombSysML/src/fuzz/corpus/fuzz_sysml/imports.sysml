package P { import A::*[@Safety]; alias B for A::B; filter @S; }
